/*
 * Ties the players' finish reports to a sound that may already be gone.
 */
#include "platform/ios/PlayerHandler.h"

#include "platform/ios/IOSSound.h"

void PlayerHandler::setParent(IOSSound* parent)
{
    std::lock_guard<std::mutex> lock(mutex_);
    parent_ = parent;
}

void PlayerHandler::prepareToPlay(HostAudioPlayer& player)
{
    prepared_ = player.prepareToPlay();
}

bool PlayerHandler::prepared() const
{
    return prepared_;
}

void PlayerHandler::playerDidFinish(HostAudioPlayer& player)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock is already held and not recursive, so the Locked variant must be called.
    if (parent_)
        parent_->playerFinishedLocked(&player);
}
