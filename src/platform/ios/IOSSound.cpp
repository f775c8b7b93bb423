#include "platform/ios/IOSSound.h"

#include "core/Device.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostAudioClip.h"
#include "platform/host/HostAudioPlayer.h"
#include "platform/host/HostLog.h"
#include "platform/ios/PlayerHandler.h"

#include <algorithm>
#include <mutex>

IOSSound::IOSSound(const std::string& path, bool loop)
    : Sound(path, loop), handler_(std::make_shared<PlayerHandler>(this))
{
    std::string error;
    // With no audio device the game is silent; launch has said so once already.
    const bool deviceOpen = HostAudio::isOpen();
    clip_ = HostAudioClip::load(path, &error);
    std::lock_guard<std::mutex> lock(handler_->mutex());
    if (!clip_) {
        if (deviceOpen) {
            HostLog::write("Sound error: %s", error.c_str());
            if (Device* device = Device::instance())
                device->log("Sound error: %s, %s", path.c_str(), error.c_str());
        }
        return;
    }
    addPlayerLocked();
}

IOSSound::~IOSSound()
{
    // Players still playing run to their end and then find no parent.
    handler_->setParent(nullptr);
    std::lock_guard<std::mutex> lock(handler_->mutex());
    players_.clear();
}

void IOSSound::addPlayerLocked()
{
    if (!clip_)
        return;
    auto player = HostAudioPlayer::create(HostAudioPlayer::Kind::Effect, clip_);
    player->setVolume(playbackVolume_);
    player->setDelegate(handler_);
    player->setNumberOfLoops(poolLooping_ ? -1 : 0);
    // The clip is decoded once for the whole pool, so preparing is cheap and
    // runs here rather than on a thread of its own.
    if (!handler_->prepared())
        handler_->prepareToPlay(*player);
    players_.push_back(std::move(player));
}

void IOSSound::play()
{
    start(false);
}

void* IOSSound::start(bool loop)
{
    std::lock_guard<std::mutex> lock(handler_->mutex());
    if (players_.empty())
        return nullptr;
    HostAudioPlayer* chosen = nullptr;
    for (auto it = players_.rbegin(); it != players_.rend(); ++it) {
        if (!(*it)->isPlaying()) {
            chosen = it->get();
            break;
        }
    }
    if (!chosen)
        return nullptr;

    void* result = nullptr;
    {
        std::lock_guard<std::recursive_mutex> playerLock(chosen->mutex());
        if (!chosen->isPlaying()) {
            if (!handler_->prepared() || loop != poolLooping_) {
                poolLooping_ = loop;
                chosen->setNumberOfLoops(loop ? -1 : 0);
                handler_->prepareToPlay(*chosen);
            }
            if (handler_->prepared()) {
                // No free channel: nothing started, no handle.
                if (chosen->play())
                    result = chosen;
            } else {
                if (Device* device = Device::instance())
                    device->log("failed to play %s", getPath().c_str());
                result = chosen;
            }
        }
    }
    // Keep one idle player ready for the next start.
    const bool idleLeft = std::any_of(players_.begin(), players_.end(),
                                      [](const auto& p) { return !p->isPlaying(); });
    if (!idleLeft)
        addPlayerLocked();
    return result;
}

void IOSSound::stop()
{
    stopPlayers(nullptr);
}

void IOSSound::stopInstance(void* handle)
{
    // A null handle, like everywhere else, means every instance.
    stopPlayers(handle);
}

void IOSSound::stopPlayers(void* handle)
{
    std::vector<std::shared_ptr<HostAudioPlayer>> stopped;
    {
        std::lock_guard<std::mutex> lock(handler_->mutex());
        for (auto it = players_.rbegin(); it != players_.rend(); ++it) {
            HostAudioPlayer* player = it->get();
            if (handle && player != handle)
                continue;
            std::lock_guard<std::recursive_mutex> playerLock(player->mutex());
            if (player->isPlaying()) {
                player->stop();
                stopped.push_back(*it);
            }
        }
    }
    // A stop made by us raises no finish report, so the handling runs here.
    for (const auto& player : stopped)
        playerFinished(player.get());
}

bool IOSSound::isPlaying()
{
    std::lock_guard<std::mutex> lock(handler_->mutex());
    return std::any_of(players_.begin(), players_.end(), [](const auto& p) { return p->isPlaying(); });
}

void IOSSound::setPlaybackVolume(float volume)
{
    // Under the handler's lock: loaders and the main thread add players.
    std::lock_guard<std::mutex> lock(handler_->mutex());
    playbackVolume_ = volume;
    for (const auto& player : players_)
        player->setVolume(volume);
}

size_t IOSSound::getPlayerCount()
{
    std::lock_guard<std::mutex> lock(handler_->mutex());
    return players_.size();
}

void IOSSound::playerFinished(HostAudioPlayer* player)
{
    std::lock_guard<std::mutex> lock(handler_->mutex());
    playerFinishedLocked(player);
}

void IOSSound::playerFinishedLocked(HostAudioPlayer* player)
{
    if (players_.size() < 2)
        return;
    auto it = std::find_if(players_.begin(), players_.end(), [&](const auto& p) { return p.get() == player; });
    if (it != players_.end())
        players_.erase(it);
}
