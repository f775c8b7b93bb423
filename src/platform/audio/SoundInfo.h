#pragma once

#include "core/JMutex.h"

#include <atomic>
#include <string>

class BaseSound;

// One sound-file entry of the sound library (and one track of the music
// manager): where the file is, how loud it plays, and the sound made from it.
class SoundInfo {
public:
    SoundInfo() = default;
    // Copies path, volume, flags and the sound pointer; the copy gets a mutex of its own.
    SoundInfo(const SoundInfo& other);
    SoundInfo& operator=(const SoundInfo& other);

    // The created sound, null until made; owned by the table that holds the
    // entry. A loader thread stores it while the main thread reads it, so the
    // pointer is published with release and read with acquire.
    BaseSound* getSound() const { return sound_.load(std::memory_order_acquire); }
    void setSound(BaseSound* sound) { sound_.store(sound, std::memory_order_release); }

    std::string path;
    float volume = 1.0f;
    bool loop = false;
    bool preload = true;
    // Guards the creation of the entry's sound.
    JMutex mutex;

private:
    std::atomic<BaseSound*> sound_{nullptr};
};
