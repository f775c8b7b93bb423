#pragma once

#include "platform/audio/BaseSound.h"

// A sound effect that can play several overlapping instances. Each started
// instance is named by an opaque handle; null means nothing was started.
class Sound : public BaseSound {
public:
    Sound(const std::string& path, bool loop) : BaseSound(path), loop_(loop) {}

    // Starts one more instance; null when nothing was started.
    virtual void* start(bool loop) = 0;
    // Stops the one instance with that handle.
    virtual void stopInstance(void* handle) = 0;
    // True while any instance plays.
    virtual bool isPlaying() = 0;

    // The loop flag the sound was made with; kept for its owner.
    bool getLoop() const { return loop_; }

private:
    bool loop_;
};
