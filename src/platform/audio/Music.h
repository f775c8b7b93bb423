#pragma once

#include "core/IUpdatable.h"
#include "core/JTime.h"
#include "platform/audio/BaseSound.h"

class MusicDelegate;

// A music track: one long file played by one player, paused and resumed where
// it stopped, and driven every frame.
class Music : public BaseSound, public IUpdatable {
public:
    explicit Music(const std::string& path) : BaseSound(path) {}

    virtual bool isPlaying() = 0;
    void update(JTime) override {}
    // Stops and keeps the position for the next play.
    virtual void pause() = 0;
    virtual JTime getPosition() = 0;
    virtual bool canSeek() { return false; }
    virtual void seek(const JTime&) {}

    // Not owned.
    void setDelegate(MusicDelegate* delegate) { delegate_ = delegate; }
    MusicDelegate* getDelegate() const { return delegate_; }

private:
    MusicDelegate* delegate_ = nullptr;
};
