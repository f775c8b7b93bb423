#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/JMutex.h"
#include "platform/host/HostStoreService.h"

class GameSocialNetwork;
class HostNotifications;
class HostUserDefaults;
class IOSDeviceDelegate;

// The platform's Device on the Linux desktop: files on POSIX with atomic writes,
// identity and facts from the bundle's information dictionary and the device
// profile in force, per-install identifiers kept in the settings file of the
// documents folder.
class iOSDevice : public Device {
public:
    // The documents folder is created (owner-only) when it does not exist yet.
    explicit iOSDevice(const std::string& documentsFolder);
    ~iOSDevice() override;

    // Identity and facts.
    void exitApplication() override;
    std::string getUDID() override;
    std::string getPushToken() override;
    std::string getVersion() override;
    std::string getRegion() override;
    std::string getPlatform() override;
    std::string getGameID() override;
    std::string getShortGameID() override;
    std::string getGameVariant() override;
    std::string getShortGameVariant() override;
    std::string getDeviceDesc() override;
    std::string getTimeZone() override;
    std::string getDeviceResolution() override;
    int getDeviceType() override;
    bool isWaitScreenDisabled() override;
    bool isAchievementSharingReady() override;
    int getBaseGameType() override;
    int getGameType() override;
    std::string getDeviceIdsQuery() override;
    VertexBuffer* createVertexBuffer(unsigned capacity) override;
    void log(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    // Files.
    bool fileExists(const std::string& path) override;
    bool readResource(const std::string& path, std::string& out) override;
    bool readFile(const std::string& path, std::string& out) override;
    // A data file whose read fails for a cause of the process is tried
    // kDataReadTries times, after pauses of kDataReadPausesMs; one that is
    // read at a later try says so in one line. Still unreadable while the
    // game starts, a file asked for through readResource ends the program
    // (endForUnreadableData); later it is taken as missing, with one line.
    static constexpr int kDataReadTries = 4;
    static constexpr int kDataReadPausesMs[kDataReadTries - 1] = {10, 50, 200};
    // The exit status of a program ended by endForUnreadableData: a failure
    // of the moment, to be tried again.
    static constexpr int kUnreadableDataExitCode = 75;
    ResourceRead readResourceFile(const std::string& path, std::string& out, std::string* why = nullptr) override;
    void endForUnreadableData(const std::string& path, const std::string& why) override;
    bool writeFile(const std::string& path, const std::string& data) override;
    std::string keepUnreadableCopy(const std::string& path, const std::string& data) override;
    // HostFiles::checkDocumentsFolder: the folder this device set.
    void checkDocumentsFolder() override;
    bool removeFile(const std::string& path) override;
    bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override;
    std::vector<std::string> getPreferredLanguages() override;
    bool removeDirectory(const std::string& path) override;

    // Store purchases through the store service (HostStore); every answer is
    // handled on the main thread. Answers wait until the run's first products
    // request (the purchase manager installs its callback before it asks), and
    // a purchased payment is finished only when `confirmPurchase` names it,
    // once its goods are saved.
    bool canMakePayments() override;
    void requestProducts(std::vector<InAppItem>* items, JMutex* lock, std::function<void()> completion) override;
    int getProductsState() override;
    void restorePurchases(std::vector<InAppPurchase>* purchases, JMutex* lock,
                          std::function<void(bool)> completion) override;
    bool hasSystemBank() override;
    void showSystemBank() override;
    bool hasInAppSupport() override;
    bool hasNonConsumableInApps() override;
    bool buy(const std::string& productId, PurchaseCallback callback) override;
    void completeFreePurchase(const std::string& productId, const std::string& receipt,
                              PurchaseCallback callback) override;
    void confirmPurchase(const std::string& productId, const std::string& receipt) override;
    void trackPurchase(const std::string& productId, const std::string& priceText, int priceNumber) override;
    // "VTGameShortID" + "VTGameShortVariant" + "_" + store type + "_" + platform + "_", lower-cased.
    std::string getProductIdPrefix();
    // The store id of a full product id (the correction list's value when set),
    // and back.
    std::string getCorrectedProductId(const std::string& fullId);
    std::string getOriginalProductId(const std::string& storeId);
    std::string storeIdToProductKey(const std::string& storeId);

    // Links, sharing, social login and mail: addresses go to the desktop's opener.
    static const char* const kSupportMailAddress;
    std::string getReviewLink() override;
    void openLink(const std::string& nameOrAddress) override;
    void sendMail(const std::string& recipient, const std::string& subject, const std::string& body) override;
    bool canSendMail() override;
    bool canSendHTMLMail() override;
    void showWebPage(const std::string& address) override;
    void connectToFacebook(SocialHandler* handler) override;
    void rateGame() override;
    bool hasTwitterSupport() override;
    bool hasFacebookSupport() override;
    bool hasGooglePlusSupport() override;
    bool hasSystemShareSupport() override;
    std::string getFreeGameLink() override;
    std::string getFullGameLink() override;
    std::string getLink(const std::string& name) override;
    std::string getGiftLink() override;
    std::string getMarketLink() override;
    std::string getInviteImageUrl() override;
    std::string getAllVantrelGamesLink() override;
    std::string getZOLink() override;
    std::string getZVLink() override;
    std::string getZTLink() override;
    std::string getZPLink() override;
    std::string getZMLink() override;
    std::string getZBLink() override;
    std::string getZOFreeLink() override;
    std::string getZVFreeLink() override;
    std::string getZTFreeLink() override;
    std::string getZPFreeLink() override;
    std::string getZMFreeLink() override;
    std::string getZBFreeLink() override;
    bool canOpenScheme(const std::string& scheme) override;
    // The application became active / was opened with an address: handed to the
    // social login in progress (nothing without one).
    void gotFocus();
    void launchedWithURL(const std::string& url, const std::string& sourceApplication);
    bool isGameInstalled(int product, int gameType) override;

    // Notifications, video and other services (answers of a device without them for now).
    void logStatEvent(const std::string& name, const std::string& data) override;
    int loadImage(const std::string& path, unsigned flags, ofImage* image) override;
    bool hasRemoteNotifications() override;
    void setRemoteNotificationsEnabled(bool enabled) override;
    bool areRemoteNotificationsEnabled() override;
    bool hasLocalNotifications() override;
    void scheduleLocalNotification(const std::string& text, const std::string& action,
                                   unsigned secondsFromNow) override;
    // Kept in the host's reminder list as badge-only (never shown).
    void scheduleBadgeNotification(int badge, unsigned secondsFromNow) override;
    void cancelLocalNotifications() override;
    GameSocialNetwork* getSocialNetwork() override;
    bool hasSystemAchievementsScreen() override;
    bool hasSystemLeaderboardsScreen() override;
    bool hasLeaderboard() override;
    bool canOverlapMusic() override;
    bool canShowVideoAd(const std::string& name) override;
    bool hasVideoAvail() override;
    bool playVideo(const std::string& path, VideoPlaybackDelegate* delegate, bool animated) override;
    bool canShowInstallPromo() override;
    bool canCheckInstalledApps() override;
    bool hasFullscreenSupport() override;
    bool isFullscreen() override;
    void toggleFullscreen() override;
    bool isReachableViaWiFi() override;

    // Stores the game-service object that getSocialNetwork hands out (not owned).
    void setSocialNetwork(GameSocialNetwork* network) { socialNetwork_ = network; }

    const std::string& documentsFolder() const { return documentsFolder_; }
    IOSDeviceDelegate* companion() const { return delegate_.get(); }

    // The application's "lost_focus_type" (1 while a login waits in the browser).
    static void setLostFocusType(unsigned value);
    // Music off while a movie plays (the change applied at once); back on
    // when the last of the movies playing has ended and the "options_music"
    // option is on. Main thread.
    static void switchMusicForMovie(bool moviePlaying);
    // Keeps the social network's access token in the owner-only configuration.
    static void storeSocialToken(const std::string& token);

    // The packed save folder (text mode, secret keys left out) that the support
    // mail stores, scrambled, as "support/<UDID>.dat"; none when not set.
    void setSupportArchiveSource(std::function<std::string()> source) { supportArchive_ = std::move(source); }
    // Scrambles the archive with the identifier and writes it (owner-only) as
    // "support/KEY.dat" under the documents folder; its path, or "" (one log
    // line) without an identifier or documents folder, or when it cannot be written.
    // The invitation body with "{free_version_link}" (the free edition, else the
    // full one, else the product's site) and "{all_vantrel_games_link}" filled.
    std::string fillInviteLinks(const std::string& body);
    static std::string storeSupportAttachment(const std::string& documents, const std::string& key, std::string data);

    // The time-zone text of an offset from UTC in seconds: whole hours, ".5" for
    // an odd half hour, "-" for any zone west of UTC ("-0.5").
    static std::string formatTimeZone(long offsetSeconds);

private:
    struct StoreSide;
    void setUpStore();
    // The device's share of each host-loop step: store polls, due reminders,
    // files written again after a failed write.
    void serviceStep();
    void finishProductsRequest(std::vector<InAppItem> items, std::map<std::string, std::string> products);
    void deliverPurchase(const std::string& key, const std::string& receipt);
    void failPurchase(const std::string& key, const std::string& error);
    void handlePayment(const HostStoreService::Payment& payment);

    std::string getHardwareAddressId();
    std::string getAdvertisingId();
    std::string getVendorId();
    std::string getPersistentId();
    // A statistics event the device reports once its file lock is released.
    struct FileStat {
        const char* name;
        std::string data;
    };
    // Runs under the file lock; what is to be reported goes to `stats`.
    bool writeConfigFile(const std::string& path, const std::string& data, std::vector<FileStat>& stats,
                         std::string& error);
    // A configuration value of the running application ("" without one).
    static std::string configString(const std::string& key);
    static void setConfigString(const std::string& key, const std::string& value);
    std::string makeStoreLink(const std::string& applicationId);
    std::string editionLink(const char* setting);
    std::string siblingLink(const char* landscapePath, const char* portraitPath);
    // Writes the scrambled save archive; its path, or "" when none was written.
    std::string writeSupportAttachment();

    std::unique_ptr<IOSDeviceDelegate> delegate_;
    std::string documentsFolder_;
    std::shared_ptr<HostUserDefaults> defaults_;

    // Identifier caches: each filled once, whichever thread asks first.
    std::once_flag udidOnce_;
    std::string udid_;
    std::once_flag vendorOnce_;
    std::string vendorId_;
    std::once_flag persistentOnce_;
    std::string persistentId_;

    GameSocialNetwork* socialNetwork_ = nullptr;
    std::function<std::string()> supportArchive_;
    std::unique_ptr<HostNotifications> notifications_;
    std::shared_ptr<StoreSide> store_;

    // The game-service player, read on the first identifier query only (the
    // flag is the "read" mark: a player who signs in later is not seen).
    std::once_flag gameCenterOnce_;
    std::string gameCenterId_;

    // Serialises whole-file reads and writes; nothing is reported or called
    // while it is held.
    JMutex fileLock_;
    // The files whose last write failed (under the file lock): a file that
    // keeps failing is logged once.
    std::set<std::string> failingWrites_;
};
