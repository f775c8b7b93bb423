/*
 * Decodes a sound file once into a mixer chunk that players share by shared_ptr. The chunk is
 * freed with the last holder, so raw pointers from chunk() and data() are good only while a clip
 * reference is held.
 */
#include "platform/host/HostAudioClip.h"

#include "platform/host/HostAudio.h"

#include <SDL_mixer.h>

std::shared_ptr<HostAudioClip> HostAudioClip::load(const std::string& path, std::string* error)
{
    // Decoding converts to the device's output format, which is known only once the device is
    // open.
    if (!HostAudio::isOpen()) {
        if (error)
            *error = "the audio device is not open";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (error)
            *error = Mix_GetError();
        return nullptr;
    }
    return std::shared_ptr<HostAudioClip>(new HostAudioClip(chunk));
}

HostAudioClip::~HostAudioClip()
{
    // Halts any channel still playing the chunk before freeing it.
    Mix_FreeChunk(chunk_);
}

const uint8_t* HostAudioClip::data() const
{
    return chunk_->abuf;
}

size_t HostAudioClip::size() const
{
    return chunk_->alen;
}

double HostAudioClip::duration() const
{
    const int rate = HostAudio::bytesPerSecond();
    // At 176400 bytes per second, 88200 bytes last 0.5 s; with no rate known the length reads 0.
    return rate > 0 ? static_cast<double>(chunk_->alen) / rate : 0.0;
}
