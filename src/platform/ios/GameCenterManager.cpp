/*
 * Puts one sign-in flag between the game and a HostGameNetwork. Signing in clears the flag, the
 * network's answer sets it through authenticateHandler, and both report methods read it before
 * they record anything. The views pass straight through.
 */
#include "platform/ios/GameCenterManager.h"

#include "core/Device.h"
#include "platform/host/HostGameNetwork.h"
#include "platform/ios/iOSDevice.h"

#include <mutex>

GameCenterManager& GameCenterManager::sharedGameCenterManager()
{
    static std::mutex lock;
    static GameCenterManager* manager = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (manager == nullptr) {
        // With no iOSDevice instance the folder is an empty string. The manager is never made
        // again, so the device has to exist before the first call.
        auto* device = dynamic_cast<iOSDevice*>(Device::instance());
        manager = new GameCenterManager(device != nullptr ? device->documentsFolder() : std::string());
    }
    return *manager;
}

GameCenterManager::GameCenterManager(const std::string& documentsFolder)
    : network_(std::make_unique<HostGameNetwork>(documentsFolder))
{
}

void GameCenterManager::authenticateLocalPlayer()
{
    gcSuccess_.store(false);
    // The network answers "signed in" while the handler takes "failed", hence the negation.
    network_->authenticate([this](bool signedIn) { authenticateHandler(!signedIn); });
}

void GameCenterManager::authenticateHandler(bool failed)
{
    gcSuccess_.store(!failed);
}

void GameCenterManager::reportScore(int64_t score, const std::string& category)
{
    if (gcSuccess_.load())
        network_->recordScore(category, score);
}

void GameCenterManager::reportAchievementIdentifier(const std::string& identifier, float percent, bool /*withBanner*/)
{
    if (gcSuccess_.load())
        network_->recordAchievement(identifier, percent);
}

void GameCenterManager::showAchievementsFromViewController()
{
    network_->showAchievements();
}

void GameCenterManager::showLeaderboards(const std::string& category)
{
    network_->showLeaderboard(category);
}
