#pragma once

// Recording doubles for the sound library and the music manager: a factory
// that counts what it makes, sounds that count their plays, and music tracks
// whose end a test triggers.

#include "platform/audio/Music.h"
#include "platform/audio/MusicDelegate.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundFactory.h"
#include "support/NullDevice.h"

#include <atomic>
#include <map>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace audiotest {

// Sounds may be made and played on loader threads, so every count is atomic.
struct FakeSound : Sound {
    FakeSound(const std::string& path, bool loop, std::atomic<int>* deleted)
        : Sound(path, loop), deleted_(deleted) {}
    ~FakeSound() override { ++*deleted_; }

    void play() override { ++plays; }
    void stop() override { ++stops; }
    void setPlaybackVolume(float v) override { volume.store(v); }
    void* start(bool loop) override
    {
        ++starts;
        if (loop)
            ++loopedStarts;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(++handles + 0x1000));
    }
    void stopInstance(void* handle) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        stoppedHandles.push_back(handle);
    }
    bool isPlaying() override { return false; }

    std::atomic<int> plays{0};
    std::atomic<int> starts{0};
    std::atomic<int> loopedStarts{0};
    std::atomic<int> stops{0};
    std::atomic<int> handles{0};
    std::atomic<float> volume{-1.0f};
    std::mutex mutex;
    std::vector<void*> stoppedHandles;

private:
    std::atomic<int>* deleted_;
};

// A track whose state the test reads and whose end it triggers.
struct FakeMusic : Music {
    explicit FakeMusic(const std::string& path) : Music(path) {}

    void play() override
    {
        ++plays;
        playing = true;
    }
    void stop() override
    {
        ++stops;
        playing = false;
    }
    void pause() override
    {
        ++pauses;
        playing = false;
    }
    void setPlaybackVolume(float v) override { playbackVolume = v; }
    bool isPlaying() override { return playing; }
    JTime getPosition() override { return JTime::zero; }
    // The track reached its end.
    void end()
    {
        playing = false;
        if (getDelegate())
            getDelegate()->trackFinished(this);
    }

    int plays = 0;
    int stops = 0;
    int pauses = 0;
    bool playing = false;
    float playbackVolume = -1.0f;
};

class FakeFactory : public SoundFactory {
public:
    Sound* newSound(const std::string& path, bool loop) override
    {
        {
            std::unique_lock<std::mutex> lock(gateMutex_);
            gate_.wait(lock, [this] { return !held_; });
        }
        auto* sound = new FakeSound(path, loop, &deletedSounds);
        std::lock_guard<std::mutex> lock(mutex_);
        made_[path].push_back(sound);
        return sound;
    }
    Music* newMusic(const std::string& path) override
    {
        auto* music = new FakeMusic(path);
        std::lock_guard<std::mutex> lock(mutex_);
        music_[path] = music;
        return music;
    }

    // How many sounds were made for a file (full path).
    int made(const std::string& file)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(made_[file].size());
    }
    // The last sound made for a file; null when none.
    FakeSound* sound(const std::string& file)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& list = made_[file];
        return list.empty() ? nullptr : list.back();
    }
    FakeMusic* music(const std::string& file)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return music_[file];
    }

    // While held, sound creation (on the loader threads) waits for release().
    void hold()
    {
        std::lock_guard<std::mutex> lock(gateMutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(gateMutex_);
            held_ = false;
        }
        gate_.notify_all();
    }

    std::atomic<int> deletedSounds{0};

private:
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool held_ = false;
    std::mutex mutex_;
    std::map<std::string, std::vector<FakeSound*>> made_;  // not owned
    std::map<std::string, FakeMusic*> music_;              // not owned
};

// A device on which music lists may overlap, as on the phone.
class OverlappingDevice : public NullDevice {
public:
    bool canOverlapMusic() override { return true; }
};

} // namespace audiotest
