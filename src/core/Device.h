#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GameSocialNetwork;
class JMutex;
class SocialHandler;
class VertexBuffer;
class VideoPlaybackDelegate;
class VideoPlayerProtocol;
class ofImage;

namespace im {

// Orders texts without regard to ASCII letter case.
struct StringLessI {
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace im

// The platform interface: every subsystem reaches the operating system through
// the one process-wide Device. Operations report "not available" by their
// result (false, 0, null or the empty text) and never throw. Operations with a
// default answer are virtual here; the others every platform implements.
class Device {
public:
    // Game types: the edition value many subsystems branch on.
    enum GameType : int {
        GAME_TYPE_DEBUG = 0,
        GAME_TYPE_FREE = 1,
        GAME_TYPE_LITE = 2,
        GAME_TYPE_PAID = 4,
        GAME_TYPE_TRIAL = 8,
        GAME_TYPE_F2P = 16,
        GAME_TYPE_SPRENT = 32,
        GAME_TYPE_FREESPRENT = 48,
    };

    // Answers of getDeviceType.
    enum DeviceType : int {
        DEVICE_TYPE_PC = 1,
        DEVICE_TYPE_TABLET = 2,
        DEVICE_TYPE_PHONE = 3,
    };

    // Error texts of the purchase results, shared with the in-app manager.
    static constexpr const char* kInAppUserCancelled = "inapp_user_cancelled";
    static constexpr const char* kInAppPending = "inapp_pending";

    // One item of a folder listing.
    struct DirectoryEntry {
        std::string path;  // the listed folder
        std::string name;  // the item's name
        bool isDirectory = false;
    };

    // A store item as a products request lists it.
    struct InAppItem {
        std::string id;
        std::string price; // the store's localised price text
        std::string title;
    };

    // An earlier purchase listed by a restore request.
    struct InAppPurchase {
        std::string id;
        std::string receipt;
    };

    // Receives a purchase result: product id, receipt (empty on failure),
    // success flag, error text (empty on success).
    using PurchaseCallback = void (*)(const std::string& productId, const std::string& receipt, bool success,
                                      const std::string& error);

    Device();
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The process-wide object; null until the shell installs the platform's.
    static Device* instance();
    // Installs `device`; a previously installed object is deleted.
    static void setInstance(Device* device);

    // Identity and facts.
    virtual void exitApplication() = 0;
    virtual std::string getUDID() = 0;
    virtual std::string getPushToken() = 0;
    virtual std::string getVersion() = 0;
    virtual std::string getRegion() = 0;
    virtual std::string getPlatform() = 0;
    virtual std::string getGameID() = 0;
    virtual std::string getShortGameID() = 0;
    virtual std::string getGameVariant();
    virtual std::string getShortGameVariant();
    virtual std::string getDeviceDesc() = 0;
    virtual std::string getTimeZone() = 0;
    virtual std::string getDeviceResolution() = 0;
    virtual int getDeviceType() = 0;
    virtual std::string getReviewLink() = 0;
    virtual void openLink(const std::string& nameOrAddress) = 0;
    virtual void sendMail(const std::string& recipient, const std::string& subject, const std::string& body) = 0;
    virtual bool canSendMail() = 0;
    virtual bool canSendHTMLMail() = 0;
    virtual bool hasVideoAvail();
    virtual bool isWaitScreenDisabled() = 0;
    virtual bool isAchievementSharingReady();
    virtual void showWebPage(const std::string& address) = 0;

    // Files. Reads leave `out` holding the whole file or empty. The empty path
    // names no file (a documents path while no documents folder is set): it is
    // never written.
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool readResource(const std::string& path, std::string& out) = 0;
    virtual bool readFile(const std::string& path, std::string& out) = 0;
    // How a read of a data file of the bundle ended. Missing: nothing the game
    // can read is there (no file, or something else in its place), as for an
    // optional file left out. Unavailable: the read failed for a cause of the
    // process (out of descriptors or memory, an interrupted call), also when
    // tried again: the file says nothing of it, so nothing may be built from
    // the empty text as if the file were empty or missing.
    enum class ResourceRead { Read, Missing, Unavailable };
    // readResource telling the three apart (the reason of a failure in
    // `why`). The default knows only Read and Missing.
    virtual ResourceRead readResourceFile(const std::string& path, std::string& out, std::string* why = nullptr);
    // For a data file of the bundle the game cannot do without and cannot
    // read now: ends the program at once, writing nothing, with one line that
    // names the file and why. The player's files stay as the last write left
    // them, and the next start reads the file again. The default, for a
    // device without a process of its own, does nothing (its caller builds
    // nothing from the file either).
    virtual void endForUnreadableData(const std::string& path, const std::string& why);
    virtual bool writeFile(const std::string& path, const std::string& data) = 0;
    // Writes `data` as a new file beside `path`, under the first free name of
    // NAME.unreadable, NAME.unreadable.2 ..., never over a file kept before:
    // the text of a documents file its reader could not make sense of, kept
    // before the next write replaces the file. The path written, or the empty
    // text when none was.
    virtual std::string keepUnreadableCopy(const std::string& path, const std::string& data) = 0;
    // The look at the documents folder that every walk of the write registry
    // makes first (any thread): when another folder than the one written to
    // stands at its path, it becomes the one written to and the registry is
    // told (`WriteRegistry::folderRemade`), so that the same walk writes every
    // store's whole state into it. Nothing by default.
    virtual void checkDocumentsFolder() {}
    virtual bool removeFile(const std::string& path) = 0;
    virtual bool listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) = 0;
    virtual std::vector<std::string> getPreferredLanguages() = 0;

    // Store purchases.
    virtual bool canMakePayments() = 0;
    virtual void requestProducts(std::vector<InAppItem>* items, JMutex* lock, std::function<void()> completion) = 0;
    // 2 while a products request runs, 0 after a reply that delivered products, 1 otherwise.
    virtual int getProductsState() = 0;
    virtual void restorePurchases(std::vector<InAppPurchase>* purchases, JMutex* lock,
                                  std::function<void(bool)> completion) = 0;
    virtual bool hasSystemBank() = 0;
    virtual void showSystemBank() = 0;
    virtual bool hasInAppSupport() = 0;
    virtual bool hasNonConsumableInApps() = 0;
    virtual bool buy(const std::string& productId, PurchaseCallback callback) = 0;
    virtual void completeFreePurchase(const std::string& productId, const std::string& receipt,
                                      PurchaseCallback callback) = 0;
    virtual void confirmPurchase(const std::string& productId, const std::string& receipt);
    virtual int getBaseGameType() = 0;
    virtual int getGameType() = 0;

    // Social networks, links and sharing.
    virtual void connectToFacebook(SocialHandler* handler) = 0;
    virtual void rateGame() = 0;
    virtual bool hasTwitterSupport() = 0;
    // Whether the game may offer Facebook at all (its login, the invitations
    // and their reward, the cloud's sign-in, the share switches and buttons).
    virtual bool hasFacebookSupport() = 0;
    virtual bool hasGooglePlusSupport() = 0;
    virtual bool hasSystemShareSupport() = 0;
    virtual std::string getFreeGameLink() = 0;
    virtual std::string getFullGameLink() = 0;
    virtual void logStatEvent(const std::string& name, const std::string& data) = 0;
    virtual int loadImage(const std::string& path, unsigned flags, ofImage* image) = 0;
    virtual std::string getLink(const std::string& name) = 0;

    // Notifications.
    virtual bool hasRemoteNotifications() = 0;
    virtual void setRemoteNotificationsEnabled(bool enabled) = 0;
    virtual bool areRemoteNotificationsEnabled() = 0;
    virtual std::string getGiftLink() = 0;
    virtual bool hasLocalNotifications() = 0;
    virtual void scheduleLocalNotification(const std::string& text, const std::string& action,
                                           unsigned secondsFromNow) = 0;
    // A reminder that only sets the application icon's badge number, in
    // `secondsFromNow` seconds; nothing where the platform has none.
    virtual void scheduleBadgeNotification(int badge, unsigned secondsFromNow)
    {
        (void)badge;
        (void)secondsFromNow;
    }
    virtual void cancelLocalNotifications() = 0;

    // Achievements and leaderboards.
    virtual GameSocialNetwork* getSocialNetwork() = 0;
    virtual bool hasSystemAchievementsScreen() = 0;
    virtual bool hasSystemLeaderboardsScreen() = 0;
    virtual bool hasLeaderboard() = 0;

    virtual bool canOverlapMusic() = 0;
    virtual std::string getDeviceIdsQuery() = 0;

    // Store links of this product and of the maker's games.
    virtual std::string getMarketLink() = 0;
    virtual std::string getInviteImageUrl() = 0;
    virtual std::string getAllVantrelGamesLink() = 0;
    virtual std::string getZOLink() = 0;
    virtual std::string getZVLink() = 0;
    virtual std::string getZTLink() = 0;
    virtual std::string getZPLink() = 0;
    virtual std::string getZMLink() = 0;
    virtual std::string getZBLink() = 0;
    virtual std::string getZOFreeLink() = 0;
    virtual std::string getZVFreeLink() = 0;
    virtual std::string getZTFreeLink() = 0;
    virtual std::string getZPFreeLink() = 0;
    virtual std::string getZMFreeLink() = 0;
    virtual std::string getZBFreeLink() = 0;
    // The string at a dotted key path of "data/links.plist"; empty when missing.
    virtual std::string getLinkFromPlist(const std::string& keyPath);
    // Whether the product's social-login return address is answered on this device.
    virtual bool isGameInstalled(int product, int gameType) { (void)product; (void)gameType; return false; }
    // The address shared for "all games"; empty where the platform has none.
    virtual std::string getAllGamesShareLink() { return std::string(); }

    virtual bool hasVibrationSupport();
    virtual VertexBuffer* createVertexBuffer(unsigned capacity) = 0;
    virtual void log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool canShowVideoAd(const std::string& name) = 0;
    virtual bool playVideo(const std::string& path, VideoPlaybackDelegate* delegate, bool animated);
    // Whether the install-game promotion may run on this device.
    virtual bool canShowInstallPromo() = 0;
    virtual bool canCheckInstalledApps() = 0;
    virtual bool canOpenScheme(const std::string& scheme) = 0;
    virtual bool hasFullscreenSupport() = 0;
    virtual bool isFullscreen() = 0;
    virtual void toggleFullscreen() = 0;
    virtual bool removeDirectory(const std::string& path) = 0;
    virtual bool isReachableViaWiFi() = 0;
    virtual void trackPurchase(const std::string& productId, const std::string& priceText, int priceNumber);
    virtual bool handlesExitRequest();
    virtual void requestExit();
    // The store or distributor of the build.
    virtual std::string getStore();

    // Named queries of the condition expressions ("$device.NAME"): the answer
    // of the process-wide object, or the empty text for an unknown name.
    std::string queryValue(const std::string& name);

    void setPurchaseCallback(PurchaseCallback callback) { purchaseCallback_ = callback; }
    void setFreePurchaseCallback(PurchaseCallback callback) { freePurchaseCallback_ = callback; }

    static int parseGameType(const std::string& name);
    static std::string gameTypeName(int gameType);
    std::string getGameTypeName();
    std::string getBaseGameTypeName();
    static std::string getGameCode(int index);
    static std::string getRevision();

    // True when the current package is completed (ServiceHooks); false while
    // there is none.
    bool isCurrentGameOver();
    // The number of languages the program's localisation finds
    // (ServiceHooks); 0 while it does not exist.
    unsigned long getLanguagesCount();

    // The answer of the query "isNoAdsInappVisible", installed by the shop
    // (any thread may install it); false while none is installed.
    using NoAdsInappAnswer = bool (*)();
    static void setNoAdsInappVisibleAnswer(NoAdsInappAnswer answer);
    static bool isNoAdsInappVisible();
    // Whether the ad manager has an incentivised video ready, installed by the
    // ads layer (any thread may install it); false while none is installed.
    using VideoReadyAnswer = bool (*)();
    static void setVideoReadyAnswer(VideoReadyAnswer answer);
    static bool isAdVideoReady();
    // Whether the ad manager takes a named link itself, asked by openLink
    // before it opens one; installed by the ads layer (any thread may install
    // it); false while none is installed.
    using LinkHandler = bool (*)(const std::string& name);
    static void setLinkHandler(LinkHandler handler);
    static bool isLinkHandled(const std::string& name);

protected:
    PurchaseCallback purchaseCallback_ = nullptr;
    VideoPlayerProtocol* videoPlayer_ = nullptr;
    PurchaseCallback freePurchaseCallback_ = nullptr;
    std::set<std::string, im::StringLessI> tags_;

private:
    using Query = std::string (*)(Device& device);
    std::map<std::string, Query> queries_;
};

// The decimal digits of the item's price text read as one number ("$0.99" gives
// 99); 0 when the text holds no digit.
int extractNumber(const Device::InAppItem& item);
// The same for a price text.
int extractNumber(const std::string& priceText);
