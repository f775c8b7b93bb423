#pragma once

#include "platform/host/HostAudioPlayer.h"

#include <mutex>

class IOSSound;

// The delegate of every player of one IOSSound. Its lock guards that sound's
// player list; its parent link is cleared when the sound goes away, so a player
// that finishes later finds nobody to tell.
class PlayerHandler : public HostAudioPlayer::Delegate {
public:
    explicit PlayerHandler(IOSSound* parent) : parent_(parent) {}

    void setParent(IOSSound* parent);

    // Prepares the player and keeps the result. Caller holds the lock.
    void prepareToPlay(HostAudioPlayer& player);
    // The result of the last preparation. Caller holds the lock.
    bool prepared() const;

    std::mutex& mutex() { return mutex_; }

    // A player reached its end: the sound's finish handling, when the sound
    // still exists.
    void playerDidFinish(HostAudioPlayer& player) override;

private:
    std::mutex mutex_;
    IOSSound* parent_;          // guarded by mutex_
    bool prepared_ = false;     // guarded by mutex_ once players exist
};
