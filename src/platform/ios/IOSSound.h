#pragma once

#include "platform/audio/Sound.h"

#include <cstddef>
#include <memory>
#include <vector>

class HostAudioClip;
class HostAudioPlayer;
class PlayerHandler;

// A sound effect on the mixer. It keeps a pool of players over one decoded
// clip and always holds one idle player ready: every start that takes the idle
// player adds a new one, and every finished play gives its player back, down
// to one. Any thread may start it; finishes are handled on the main thread.
class IOSSound : public Sound {
public:
    IOSSound(const std::string& path, bool loop);
    ~IOSSound() override;

    void play() override;
    void stop() override;
    void setPlaybackVolume(float volume) override;
    void* start(bool loop) override;
    void stopInstance(void* handle) override;
    bool isPlaying() override;

    // Players in the pool.
    size_t getPlayerCount();

private:
    friend class PlayerHandler;

    void addPlayerLocked();
    void stopPlayers(void* handle);
    void playerFinished(HostAudioPlayer* player);
    void playerFinishedLocked(HostAudioPlayer* player);

    std::shared_ptr<HostAudioClip> clip_;
    std::shared_ptr<PlayerHandler> handler_;
    // Guarded by the handler's lock.
    std::vector<std::shared_ptr<HostAudioPlayer>> players_;  // oldest first
    float playbackVolume_ = 1.0f;
    bool poolLooping_ = false;
};
