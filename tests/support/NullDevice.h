#pragma once

#include "core/Device.h"

#include <map>
#include <string>
#include <vector>

// A Device for tests: every operation without a default answer gives false, 0,
// null or the empty text; file operations work on real files by full path (the
// empty path names none: nothing is written for it, nor for a file held as it
// is this run, `HeldFiles`); the
// game type, base game type, game id, platform, preferred languages, version and
// device type are settable.
class NullDevice : public Device {
public:
    int gameType = GAME_TYPE_DEBUG;
    // Whether the store takes payments (no product ever arrives).
    bool payments = false;
    int baseGameType = GAME_TYPE_DEBUG;
    std::string gameId;
    std::string shortGameId;
    std::string platform;
    std::vector<std::string> preferredLanguages;
    std::string version;
    int deviceType = 0;
    // When set, writeFile fails without touching the file.
    bool failWrites = false;
    // How many writes were asked for.
    int writeCalls = 0;
    // The bundle setting "disableWaitScreen".
    bool waitScreenDisabled = false;
    // Data files whose reads fail for a cause of the process (Unavailable):
    // the paths that end with one of these texts.
    std::vector<std::string> unavailableData;
    // The data files the device was told the game cannot do without and
    // cannot read now (endForUnreadableData), in order; it goes on.
    std::vector<std::string> endedFor;
    // Whether the device offers Facebook.
    bool facebook = false;

    void exitApplication() override {}
    std::string getUDID() override { return {}; }
    std::string getPushToken() override { return {}; }
    std::string getVersion() override { return version; }
    std::string getRegion() override { return {}; }
    std::string getPlatform() override { return platform; }
    std::string getGameID() override { return gameId; }
    std::string getShortGameID() override { return shortGameId; }
    std::string getDeviceDesc() override { return {}; }
    std::string getTimeZone() override { return {}; }
    std::string getDeviceResolution() override { return {}; }
    int getDeviceType() override { return deviceType; }
    std::string getReviewLink() override { return {}; }
    void openLink(const std::string&) override {}
    void sendMail(const std::string&, const std::string&, const std::string&) override {}
    bool canSendMail() override { return false; }
    bool canSendHTMLMail() override { return false; }
    bool isWaitScreenDisabled() override { return waitScreenDisabled; }
    void showWebPage(const std::string&) override {}

    bool fileExists(const std::string& path) override;
    bool readResource(const std::string& path, std::string& out) override;
    bool readFile(const std::string& path, std::string& out) override;
    ResourceRead readResourceFile(const std::string& path, std::string& out, std::string* why = nullptr) override;
    void endForUnreadableData(const std::string& path, const std::string& why) override;
    bool writeFile(const std::string& path, const std::string& data) override;
    std::string keepUnreadableCopy(const std::string& path, const std::string& data) override;
    bool removeFile(const std::string& path) override;
    bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override;
    std::vector<std::string> getPreferredLanguages() override { return preferredLanguages; }

    bool canMakePayments() override { return payments; }
    void requestProducts(std::vector<InAppItem>*, JMutex*, std::function<void()>) override {}
    int getProductsState() override { return 0; }
    void restorePurchases(std::vector<InAppPurchase>*, JMutex*, std::function<void(bool)>) override {}
    bool hasSystemBank() override { return false; }
    void showSystemBank() override {}
    bool hasInAppSupport() override { return false; }
    bool hasNonConsumableInApps() override { return false; }
    bool buy(const std::string&, PurchaseCallback) override { return false; }
    void completeFreePurchase(const std::string&, const std::string&, PurchaseCallback) override {}
    int getBaseGameType() override { return baseGameType; }
    int getGameType() override { return gameType; }

    void connectToFacebook(SocialHandler*) override {}
    void rateGame() override {}
    bool hasTwitterSupport() override { return false; }
    bool hasFacebookSupport() override { return facebook; }
    bool hasGooglePlusSupport() override { return false; }
    bool hasSystemShareSupport() override { return false; }
    std::string getFreeGameLink() override { return {}; }
    std::string getFullGameLink() override { return {}; }
    void logStatEvent(const std::string&, const std::string&) override {}
    int loadImage(const std::string&, unsigned, ofImage*) override { return 0; }
    std::string getLink(const std::string&) override { return {}; }

    bool hasRemoteNotifications() override { return false; }
    void setRemoteNotificationsEnabled(bool) override {}
    bool areRemoteNotificationsEnabled() override { return false; }
    std::string getGiftLink() override { return {}; }
    bool hasLocalNotifications() override { return false; }
    void scheduleLocalNotification(const std::string&, const std::string&, unsigned) override {}
    void cancelLocalNotifications() override {}

    GameSocialNetwork* getSocialNetwork() override { return nullptr; }
    bool hasSystemAchievementsScreen() override { return false; }
    bool hasSystemLeaderboardsScreen() override { return false; }
    bool hasLeaderboard() override { return false; }
    bool canOverlapMusic() override { return false; }
    std::string getDeviceIdsQuery() override { return {}; }

    std::string getMarketLink() override { return {}; }
    std::string getInviteImageUrl() override { return {}; }
    std::string getAllVantrelGamesLink() override { return {}; }
    std::string getZOLink() override { return {}; }
    std::string getZVLink() override { return {}; }
    std::string getZTLink() override { return {}; }
    std::string getZPLink() override { return {}; }
    std::string getZMLink() override { return {}; }
    std::string getZBLink() override { return {}; }
    std::string getZOFreeLink() override { return {}; }
    std::string getZVFreeLink() override { return {}; }
    std::string getZTFreeLink() override { return {}; }
    std::string getZPFreeLink() override { return {}; }
    std::string getZMFreeLink() override { return {}; }
    std::string getZBFreeLink() override { return {}; }

    VertexBuffer* createVertexBuffer(unsigned) override { return nullptr; }
    void log(const char*, ...) override {}
    bool canShowVideoAd(const std::string&) override { return false; }
    bool canShowInstallPromo() override { return false; }
    bool canCheckInstalledApps() override { return false; }
    bool canOpenScheme(const std::string&) override { return false; }
    bool hasFullscreenSupport() override { return false; }
    bool isFullscreen() override { return false; }
    void toggleFullscreen() override {}
    bool removeDirectory(const std::string& path) override;
    bool isReachableViaWiFi() override { return false; }

protected:
    // keepUnreadableCopy for a device whose files live in `files` by full
    // path: the copy under the first aside name not taken there, by the
    // game's own rule (HostFiles::keepUnderAsideName).
    std::string keepCopyIn(std::map<std::string, std::string>& files, const std::string& path,
                           const std::string& data);
};
