#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

// One audio file decoded whole into the mixer's output format (signed 16-bit
// stereo at the device rate). Every player of one sound shares one clip, so a
// file is decoded once however many instances of it play.
class HostAudioClip {
public:
    // Decodes the file. Null, with the mixer's reason in `error`, when the file
    // cannot be read or decoded, or when the audio device is not open.
    static std::shared_ptr<HostAudioClip> load(const std::string& path, std::string* error);

    ~HostAudioClip();
    HostAudioClip(const HostAudioClip&) = delete;
    HostAudioClip& operator=(const HostAudioClip&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }
    const uint8_t* data() const;
    size_t size() const;
    // Length in seconds at the device's rate.
    double duration() const;

private:
    explicit HostAudioClip(Mix_Chunk* chunk) : chunk_(chunk) {}

    Mix_Chunk* chunk_;
};
