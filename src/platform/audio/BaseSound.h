#pragma once

#include <string>

// Root of every sound effect and music track: the file it plays and the volume
// its owner configured for it.
class BaseSound {
public:
    explicit BaseSound(const std::string& path) : path_(path) {}
    virtual ~BaseSound() = default;
    BaseSound(const BaseSound&) = delete;
    BaseSound& operator=(const BaseSound&) = delete;

    // Starts playing.
    virtual void play() = 0;
    // Stops every playing instance.
    virtual void stop() = 0;
    // The volume the sound plays at now, 0..1.
    virtual void setPlaybackVolume(float volume) = 0;

    const std::string& getPath() const { return path_; }
    // The configured volume; stored only, playback does not read it.
    void setVolume(float volume) { volume_ = volume; }
    float getVolume() const { return volume_; }

private:
    std::string path_;
    float volume_ = 1.0f;
};
