/*
 * Gives the lower layers one object through which they reach the running application's managers,
 * paths, clock, game state and dialogs without holding the application itself. The class declares
 * no data of its own: it gathers the answers to several service tables, and a question is answered
 * when it is asked, so results change as the application starts, reloads and ends. install() must
 * come before the first question and be balanced by one remove().
 */
#pragma once

#include "screens/ScreenServices.h"

// Every layer's services answered by the current application (nulls while
// there is none). Each table's answers live in their own source file,
// Application<Table>.cpp.
class ApplicationServices : public ScreenServices {
public:
    // Installs the one object of this kind as every layer's services (each
    // application at construction, before any of its threads starts).
    static void install();
    // Each application at destruction, after its last thread is joined; the
    // services are removed when the last application that installed them goes
    // and they are still the installed ones.
    static void remove();

    // ServiceHooks (ApplicationServiceHooks.cpp)
    ImageManager* getImageManager() const override;
    // Owned by the application, which replaces it in loadFontConfig() and setFontManager(); ask
    // again instead of keeping the pointer.
    FontManager* getFontManager() const override;
    ElementImagesManager2* getElementImagesManager() const override;
    GroupImagesManager* getGroupImagesManager() const override;
    MessageQueue* getMessageQueue() const override;
    SoundManager* getSoundManager() const override;
    // createConfig() deletes the old store before it makes a new one, so a pointer kept across
    // that call dangles.
    Config* getConfig() const override;
    MusicManager* getMusicManager() const override;
    bool isOldConfig(Config* parsed) const override;
    // The application raises its flag as the last act of setup(); queued loading steps may still
    // be waiting then.
    bool isSetupComplete() const override;
    std::string getDataPath(const std::string& relative) const override;
    // Valid as long as the string it refers to; copy it to keep it beyond the application.
    const std::string& getDataRoot() const override;
    std::string getDocumentsPath(const std::string& relative) const override;
    std::string getResolutionPath(const std::string& relative, int resolutionClass) const override;
    std::string getPlistValue(const std::string& file, const std::string& keyPath) const override;
    int64_t getCurrentTime() const override;
    Localization* getLocalization() const override;
    // Gives the key itself while there is no localization, so a non-empty result does not prove
    // that a text was found.
    std::string localize(const std::string& key) const override;
    unsigned long getLanguagesCount() const override;
    void drawWrappedText(ScalingFont& font, const ofRectangle& box, const std::string& text, uint32_t colour,
                         int lineHeight) const override;
    // A set of marks joined with |, to be tested with & and not compared as a whole.
    unsigned getElementMarks() const override;
    // False also when there is no current game, so it does not prove that a game is in progress.
    bool isCurrentGameOver() const override;
    void setLostFocusType(unsigned value) override;
    void markLaunchedFromLocalNotification() override;
    void handleLaunchNotification(const std::string& payload) override;
    void clearLaunchSource() override;
    // Take the token while the handler is alive, before starting work that ends later; the bare
    // pointer cannot tell whether its object still exists.
    std::shared_ptr<const bool> socialHandlerLiveness(SocialHandler* handler) const override;
    void socialLoginConnected(SocialHandler* handler) override;
    void socialLoginFailed(SocialHandler* handler) override;
    std::string socialHandlerAction(SocialHandler* handler) const override;
    void finishSocialHandler(SocialHandler* handler) override;
    bool isSocialNetworkConnected(const std::string& network) const override;
    bool isRewardsPlatformActive() const override;
    std::shared_ptr<const bool> videoDelegateLiveness(VideoPlaybackDelegate* delegate) const override;
    void videoStarted(VideoPlaybackDelegate* delegate) override;
    void videoFinished(VideoPlaybackDelegate* delegate, bool closedByUser) override;

    // WidgetServices (ApplicationWidgetServices.cpp)
    LayoutManager* getLayoutManager() const override;
    Widget* getCurrentScreen() const override;
    Widget* getOverlayRoot() const override;
    std::string getAspectPath(const std::string& relative) const override;
    bool canShowDialogs() const override;
    void showExitGameBox() override;
    bool holdsDialogsBack() const override;
    DialogManager* getDialogManager() const override;
    bool getLastTouch(ofPoint& point) const override;
    void tapScreen(const ofPoint& point) override;
    QuoteManager* getQuoteManager() const override;
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override;
    bool readPackage(const std::string& name, PackageReading& out) const override;
    bool readCurrentPackageProperty(const std::string& name, std::string& value) const override;
    int countNewPackages(const std::string& gameType) const override;
    // The amount comes through the reference with a bool beside it, which can keep a failed
    // reading apart from an amount of 0. getGoodAmount() below has no such second result.
    bool readGoodAmount(const std::string& good, uint64_t& amount) const override;
    bool hasRunningOffers() const override;
    bool isStarterKitOffered() const override;
    std::string getInAppKeyOfStoreId(const std::string& storeId) const override;
    bool hasInAppBonus(const std::string& key) const override;

    // ModelServices (ApplicationModelServices.cpp)
    void changeLayout(const std::string& name, const std::string& param) override;
    void postFirstShowPlanet(const std::string& package) override;
    void postCompletion(const std::string& objectType, const std::string& objectId) override;
    // Null has to be expected: the mark and game-over answers of the hooks table test for it.
    GameFlow* getGameFlow() const override;
    // An optional can say that there is no frame time, which a plain number could not tell from a
    // time of 0.
    std::optional<int64_t> getFrameTime() const override;
    SchedulerTime* getScheduler() const override;
    std::string getGameDataPath(const std::string& relative) const override;
    std::string getSaveFilePath(const std::string& name) const override;
    bool hasGood(const std::string& name) const override;
    uint64_t getGoodAmount(const std::string& name) const override;
    void addGood(const std::string& name, uint64_t amount, bool paid) override;
    void consumeGood(const std::string& name, uint64_t amount) override;
    EventValue getGoodEventValue(const std::string& name) const override;
    void addNotification(const std::string& messageKey, const std::string& value, const std::string& icon) override;
    void showFullscreenPromo() override;

    // ScreenServices (ApplicationScreenServices.cpp)
    NotificationMng* getNotificationMng() const override;
    AchievementsMng* getAchievementsMng() const override;
    // The application creates its networking in init(), ahead of the achievements, statistics and
    // cloud managers, which setup() makes later.
    Networking* getNetworking() const override;
    RemoteNotificationManager* getRemoteNotificationManager() const override;
    StatisticsManager* getStatistics() const override;
    bool runProgramCommand(const std::string& word, const std::vector<std::string>& params) override;
    // Application::reloadLanguage() queues its steps, so the new texts and fonts are not in place
    // when that method returns.
    void reloadLanguage(bool withWaitScreen) override;
    void checkPinCodeCheat(const std::vector<int>& first, const std::vector<int>& confirmation) override;
    void openWikipediaLink(const std::string& key) override;
    int64_t getCommodityAmount(const std::string& name) const override;
    Commodity* getCommodity(const std::string& name) const override;
    CommodityManager* getCommodityManager() const override;
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override;
    JMessageBox* queueOwnMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag) override;
    JMessageBox* showMessageBoxNoParent(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                        const std::string& firstCaption, const std::string& secondCaption) override;
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t tag,
                                      const std::string& text, const std::string& firstCaption,
                                      const std::string& secondCaption) override;
    int getLaunchSource() const override;
    int64_t getOfferSecondsLeft() const override;
    int64_t getSaleSecondsLeft() const override;
    void pushBackHistory(const std::string& name) override;
    void goBackFrom(const std::string& name, const std::string& param) override;
    // The application makes its shop manager near the end of setup(); its purchase event handler
    // tests for null as well.
    InAppManager* getInAppManager() const override;
    AutoAction* getAutoAction() const override;
    // Application::showWaitScreen() does nothing while no WaitScreen object exists.
    void showWaitScreen() override;
    void hideWaitScreen() override;
    std::string packSaveFiles(const std::vector<std::string>& names, bool withText) override;
    bool unpackSaveArchive(const std::string& archive) override;
    void resetToMainMenu() override;
    void announceDoneAchievements() override;
    void queueDialog(Dialog* dialog, DialogDelegate* delegate, uint64_t tag) override;
    CloudManager* getCloudManager() const override;
    // The application makes this object in loadFeatured() or on a server list, whichever comes
    // first.
    FeaturedManager* getFeaturedManager() const override;
    // The showcase's records are loaded by prepareShowcase() in setup(), even when the lack of a
    // server address keeps the pictures from being fetched.
    UniverseManager* getUniverseManager() const override;
};
