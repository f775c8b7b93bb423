#pragma once

#include "core/CharsetRetriever.h"
#include "core/CommandHandler.h"
#include "core/ConfigurationProvider.h"
#include "core/EventListener.h"
#include "core/FPSManager.h"
#include "core/IUpdatable.h"
#include "core/JMutex.h"
#include "core/JTime.h"
#include "core/MessageQueue.h"
#include "core/SchedulerTime.h"
#include "core/ScreenFolders.h"
#include "application/SetupQueue.h"
#include "core/StringStringProperty.h"
#include "online/NetworkingDelegate.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "core/TimerListener.h"
#include "types/ofPoint.h"
#include "ui/ChangeWidgetController.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogLayoutDelegate.h"
#include "ui/DialogManager.h"
#include "ui/Widget.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BonusChecker;
class CheatManager;
class Commodity;
class CommodityManager;
class Config;
class Dialog;
class FeaturedManager;
class UniverseManager;
class FontManager;
class ImageManager;
class GroupImagesManager;
class ElementImagesManager2;
class GameFlow;
class JMessageBox;
class JMessageBoxManager;
class InAppManager;
class AutoAction;
class Networking;
class RemoteNotificationManager;
class StatisticsManager;
class LocalNotificationManager;
class VideoAdManager;
class NotificationMng;
class AchievementsMng;
class Layout;
class LayoutManager;
class Localization;
class QuoteManager;
class SaveConverterCommon;
class CloudManager;

// The one application object: owns the managers, hands them out by getters,
// knows the data and documents folders, and drives start-up (init on the main
// thread, setup on the set-up thread) and every frame.
class Application : public IUpdatable,
                    public SetupQueue<Application>,
                    public CommandHandler,
                    public TimerListener,
                    public EventListener,
                    public StringStringProperty,
                    public ChangeWidgetControllerDelegate,
                    public DialogLayoutDelegate,
                    public DialogDelegate,
                    public NetworkingDelegate,
                    public ConfigurationProvider {
public:
    using TouchMap = std::map<int, ofPoint>;

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process-wide object; null until the shell installs it. Installing does
    // not delete a previous object.
    static Application* instance();
    // The running application's image cache; null before it exists.
    static ImageManager* currentImageManager();
    static void setInstance(Application* application);

    // Start-up: `init` on the main thread with a GL context current, `setup` on
    // the set-up thread.
    virtual void init();
    virtual void setup();
    bool isSetupComplete() const { return setupComplete_.load(); }
    virtual bool isSetupQueueEmpty();

    // The frame.
    void update(JTime frameTime) override;
    virtual void draw();
    virtual bool touchDown(const ofPoint& point);
    virtual bool touchMoved(const ofPoint& point);
    virtual bool touchUp(const ofPoint& point);
    virtual bool touchCancelled(const ofPoint& point);
    // A pointer moving with no button held: offered like a touch-down to the
    // overlay root and, when touches reach it, the current screen, without
    // capturing; it becomes the last pointer position.
    virtual bool touchHover(const ofPoint& point);
    // The scroll wheel (delta in design units), routed as touches are: the
    // overlay root, then the current screen.
    virtual bool scrollWheel(const ofPoint& delta);
    virtual bool multiTouchDown(const TouchMap& touches);
    virtual bool multiTouchMoved(const TouchMap& touches);
    virtual bool multiTouchUp(const TouchMap& touches);
    virtual bool multiTouchCancelled(const TouchMap& touches);
    virtual void handleBack();
    virtual void lostFocus();
    virtual void gotFocus();
    virtual void onMemoryWarning();

    // Screens.
    // The shown screen while it is in use; null without one or without screens.
    Layout* getCurrentLayout() const;
    // Null until init (or loadLayouts) made it.
    LayoutManager* getLayoutManager() const { return layoutManager_.get(); }
    // Makes the screen registry and reads "layouts.xml" of the aspect folder.
    void loadLayouts();
    // The layout file to use for a screen the next time the switcher fetches it.
    void setPendingLayoutFile(const std::string& name, const std::string& xmlFile);
    void changeLayout(const std::string& name, const std::string& param);
    void gotoMainMenu();
    void resetToMainMenu();
    void countLaunch();
    ChangeWidgetController& getLayoutSwitcher() { return layoutSwitcher_; }
    Widget& getOverlayRoot() { return overlayRoot_; }

    // Dialogs: the application's queue shows them on the overlay root, over
    // every screen.
    DialogManager* getDialogManager() { return &dialogs_; }
    void showDialog(Dialog* dialog, uint64_t tag) override;
    void hideDialog(Dialog* dialog, uint64_t tag) override;
    // Whether dialog queues may show their next dialog.
    virtual bool canShowDialogs() const { return true; }
    const ofPoint& getLastTouch() const { return lastTouch_; }

    // Message boxes: a box from the pool, filled and queued on the
    // application's dialog queue over every screen. With a second caption the
    // box shows "left" (first caption) and "right"; with one, only "middle".
    // The text and the captions are localisation keys (any other text shows
    // unchanged); an empty text leaves the box's message as it was. The
    // delegate later hears dialogDidClose with the box, whose result tells the
    // answer.
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption = std::string(),
                                bool noAnimation = false);
    JMessageBox* showMessageBoxNoParent(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                        const std::string& firstCaption,
                                        const std::string& secondCaption = std::string(), bool noAnimation = false);
    // The same with a box of another message-box layout file.
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t tag,
                                      const std::string& text, const std::string& firstCaption,
                                      const std::string& secondCaption = std::string(), bool noAnimation = false);
    // Sets the texts and the button mode and queues the box; null does nothing.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption,
                                bool noAnimation);
    // Asks whether to leave the game, once at a time (the platform may take the
    // request instead).
    void showExitGameBox();
    bool isExitBoxShowing() const { return exitBoxShowing_; }
    JMessageBoxManager* getMessageBoxManager() const { return messageBoxes_.get(); }
    // The in-app purchase manager; null until one is installed.
    InAppManager* getInAppManager() const { return inAppManager_.get(); }
    void setInAppManager(std::unique_ptr<InAppManager> manager);
    // The timed actions; null before their set-up step.
    AutoAction* getAutoAction() const { return autoAction_.get(); }
    // A new one in place of the one there is (a set-up step).
    void createAutoAction();
    // The tags of the application's own boxes, whose answers it handles.
    static constexpr uint64_t kRestorePurchasesBoxTag = 1;
    static constexpr uint64_t kExitGameBoxTag = 2;
    static constexpr uint64_t kRateGameBoxTag = 3;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // Launch sources and push payloads.
    virtual void handleLaunchNotification(const std::string& payload);
    virtual void handleRemoteNotification(const std::string& payload);
    // Main thread, after set-up: hands over the payloads held while it ran.
    void deliverHeldPayloads();
    void markLaunchedFromLocalNotification();
    void clearLaunchSource();
    int getLaunchSource() const;
    std::string getHeldLaunchPayload() const;
    std::vector<std::string> getRemoteNotifications() const;
    // A set-up step: makes the push manager and hands it the held launch
    // payload.
    void createRemoteNotifications();
    // The push manager; null before its set-up step.
    RemoteNotificationManager* getRemoteNotificationManager() const;
    // The reminder plan; null before its set-up step or without local notifications.
    LocalNotificationManager* getLocalNotificationManager() const { return localNotifications_.get(); }

    // Server replies: configuration lines merged into the store and saved (a
    // raised "server_pincode_reset" clears the pin code), then
    // "event_config_file_update"; the featured-banner answer.
    void onConfigReceived(const std::string& text) override;
    void onFeaturedReceived(const std::string& text) override;
    // "game_file" and "element_images_file"; empty for other roles.
    std::string getConfigurationFile(const std::string& role) override;

    // The screen switcher's delegate: "layout NAME" in the trace, the current
    // screen as "cur_layout", the screens from the layout manager. The events
    // "event_layout_will_change" and "event_layout_did_change" carry the
    // application as sender and the screen as a Layout object (none when the
    // name has no screen in use).
    void layoutWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void layoutDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getLayout(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getOrCreateLayout(ChangeWidgetController* controller, const std::string& name) override;
    int releaseLayout(ChangeWidgetController* controller, const std::string& name) override;

    // Commands, timers and events. The system-wide command words (one member
    // each, ApplicationCommands.cpp); nested words go through this virtual.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // When the package's episode asks for the planet at its first showing, the
    // message "firstShowPlanet" waits for "game_layout".
    void postFirstShowPlanet(const std::string& package);
    // Shows the localised link of the key in the web panel and announces it.
    void openWikipediaLink(const std::string& key);
    // Stores why the application will lose the focus ("lost_focus_type").
    void setLostFocusType(unsigned value);
    void onTimer(const JTime& elapsed) override;
    bool onEvent(const Event& event) override;

    // The hidden debug actions of the pin-code screen; never null.
    CheatManager& getCheatManager() { return *cheats_; }

    // Language steps.
    void reloadLanguage(bool withWaitScreen);
    // Show and hide the current wait screen; nothing without one.
    void showWaitScreen();
    void hideWaitScreen();
    // The characters every text of the language needs, collected by the steps.
    const CharsetRetriever& getCharset() const { return charset_; }

    // Roots are kept without trailing "/".
    void setDocumentsRoot(const std::string& path);
    void setDataRoot(const std::string& path);

    // The data root followed by the path, with a "/" put in front of it unless
    // it is empty or already begins with "/" or "\".
    std::string getDataPath(const std::string& relative) const;
    // The documents root and the path joined with exactly one "/". Without a
    // documents root, the empty path (see unsetDocumentsPath).
    std::string getDocumentsPath(const std::string& relative) const;
    // The documents path of a file while no documents folder is set: the empty
    // path, which names no file, so nothing is read from or written beside the
    // process. The first refusal of each name is logged, in one line.
    static std::string unsetDocumentsPath(const std::string& relative);
    // The featured banners; null before their set-up step.
    FeaturedManager* getFeaturedManager() const { return featured_.get(); }
    // The games showcase; null before its set-up step.
    UniverseManager* getUniverseManager() const { return universe_.get(); }
    const std::string& getDocumentsRoot() const { return documentsRoot_; }
    const std::string& getDataRoot() const { return dataRoot_; }
    // The data path of an image of a resolution class; empty while no folder is chosen.
    std::string getResolutionPath(const std::string& relative, int resolutionClass) const;
    // The data path below the chosen aspect folder.
    std::string getAspectPath(const std::string& relative) const;
    const std::string& getAspectFolder() const { return aspectFolder_; }
    // The resolution folders by class (0 the chosen one, then its fall-backs),
    // as the image cache holds them.
    std::vector<FallbackEntry> getResolutionFolders() const;
    std::map<std::string, float> getShrinkFactors() const;

    // Wall-clock seconds, taken at construction and then once per frame.
    int64_t getCurrentTime() const { return currentTime_; }
    // Until the next frame takes the wall clock again; tests set the clock here.
    void setCurrentTime(int64_t seconds) { currentTime_ = seconds; }
    Config* getConfig() const { return config_; }
    // The image cache; made by init (or on first use).
    ImageManager* getImageManager();
    // The group and element image registries; empty until set-up loads them.
    GroupImagesManager* getGroupImagesManager() const { return groupImages_.get(); }
    ElementImagesManager2* getElementImagesManager() const { return elementImages_.get(); }
    GameFlow* getGameFlow() const { return gameFlow_.get(); }
    // The font registry (made by init), the localisation (made by setup) and the
    // quotes and messages (made by the first language step); null before.
    FontManager* getFontManager() const { return fontManager_.get(); }
    // For tests: replaces the font registry.
    void setFontManager(std::unique_ptr<FontManager> fonts);
    Localization* getLocalization() const { return localization_.load(std::memory_order_acquire); }
    QuoteManager* getQuoteManager() const { return quoteManager_.get(); }
    // For tests: replaces the quotes and messages.
    void setQuoteManager(std::unique_ptr<QuoteManager> quotes);
    MessageQueue& getMessageQueue() { return messages_; }
    SchedulerTime& getScheduler() { return scheduler_; }
    // The sound effects and voice lines, and the music; never null.
    SoundManager* getSoundManager() { return &sounds_; }
    MusicManager* getMusicManager() { return &music_; }
    // The good registered under the name; null while no goods exist.
    Commodity* getCommodity(const std::string& name) const;
    // The goods and bonus packs; null only while the application is destroyed.
    CommodityManager* getCommodityManager() const { return commodities_.get(); }
    float getPlayTime() const { return playTime_; }
    // The bonus checker; null until set-up creates it (offers and promotions).
    BonusChecker* getBonusChecker() const { return bonusChecker_.get(); }
    // The in-game notification log; null until set-up creates it.
    NotificationMng* getNotificationMng() const { return notifications_.get(); }
    // Creates the notification log unless it exists.
    void createNotifications();
    // The server client; made by init (createNetworking), null before.
    Networking* getNetworking() const { return networking_.get(); }
    void createNetworking();
    // The statistics queue; made by set-up (createStatistics), null before.
    StatisticsManager* getStatistics() const { return statistics_.get(); }
    // The cloud save; made by set-up (createAchievementsAndCloud), null before.
    CloudManager* getCloudManager() const { return cloudManager_.get(); }
    StatisticsManager* getStatisticsManager() const { return getStatistics(); }
    // The player's achievements; made by set-up (createAchievementsAndCloud), null before.
    AchievementsMng* getAchievementsMng() const { return achievementsMng_.get(); }
    // Creates the achievements manager unless it exists; its timer starts
    // from the set-up queue on the main thread.
    void createAchievementsAndCloud();

    // Save archives. The archive holds the documents folder's ".xml" and
    // ".json" files, and ".txt" files with the text flag (the configuration
    // files then without their credentials); null and a count of 0 when it
    // would be empty. The caller owns the bytes.
    std::unique_ptr<unsigned char[]> zipSaveFolder(size_t* count, bool withText);
    // The same over the given names of the documents folder, in their order.
    std::unique_ptr<unsigned char[]> zipSaveFiles(size_t* count, const std::vector<std::string>& names,
                                                  bool withText);
    // Replaces the saves by the archive's entries, all or none: false (and
    // nothing written) for an archive with a damaged or refused entry or a
    // failed write. After a replace the saves are converted again; the caller
    // then reloads what reads them.
    bool unzipSaveFolder(const unsigned char* bytes, size_t count);
    // Finishes a replace an interruption left (its journal), and removes staged
    // files of one that never began. Runs before the configuration is read.
    void finishSaveReplace();
    // A plain file name the archives may hold.
    static bool isSaveArchiveName(const std::string& name);
    static constexpr uint64_t kMaxArchiveEntries = 512;
    static constexpr uint64_t kMaxArchiveBytes = 256ull * 1024 * 1024;
    static constexpr const char* kSaveReplaceJournal = "save_replace.journal";
    // Runs the product's save converter; `savesReplaced` after a cloud download.
    virtual void convertSaves(bool savesReplaced);

    // Replaces the configuration store by a new one with every default, the
    // bundle file "data/config.txt" and the user file "config.txt" of the
    // documents folder, and loads it.
    void createConfig();

    // Start-up steps that fit the bundle to the screen.
    void chooseAspect();
    void chooseResolution();
    void loadShrinkLists();

private:
    using Params = std::vector<std::string>;
    using Word = bool (Application::*)(const Params& params);
    static const std::map<std::string, Word, std::less<>>& commandWords();
    bool wordLayout(const Params& p);
    bool wordBackToLayout(const Params& p);
    bool wordLayoutPopTo(const Params& p);
    bool wordGotoLayout(const Params& p);
    bool wordPreload(const Params& p);
    bool wordGameLayout(const Params& p);
    bool wordPlayEpisode(const Params& p);
    bool wordSelectEpisode(const Params& p);
    bool wordResetEpisode(const Params& p);
    bool wordMainMenuPlay(const Params& p);
    bool wordPixelPlay(const Params& p);
    bool wordIntroShowed(const Params& p);
    bool wordUrl(const Params& p);
    bool wordGotoAllVantrelGames(const Params& p);
    bool wordRateGame(const Params& p);
    bool wordInvite(const Params& p);
    bool wordSocialConnect(const Params& p);
    bool wordMsgBox(const Params& p);
    bool wordExit(const Params& p);
    bool wordForceExit(const Params& p);
    bool wordAddMessage(const Params& p);
    bool wordClearMessage(const Params& p);
    bool wordBuyEnergy(const Params& p);
    bool wordBuyEnergy2(const Params& p);
    bool wordRestoreInapps(const Params& p);
    bool wordShowBank(const Params& p);
    bool wordSendBannerStat(const Params& p);
    bool wordSendUniversBannerStat(const Params& p);
    bool wordMusicSetPl(const Params& p);
    bool wordShowGameProgress(const Params& p);
    bool wordSetupRemoteNotifications(const Params& p);
    bool wordShowPromoBox(const Params& p);
    // "main_menu_play" and "pixel_play".
    bool playFromMenu(const Params& p, bool mainMenu);

    void applyScreenTransform();
    // The current screen when touches may reach it: no dialog and no switch.
    Layout* screenForTouches();
    void applyPendingLayoutFile(const std::string& name, Widget* screen);
    void handOverPayload(RemoteNotificationManager& manager, const std::string& payload, bool launched);

    // Steps whose managers come with their own subsystems.
    void createImageManager();
    void loadFontConfig();
    void createDownloadManager();
    void loadFeatured();
    void createLocalization();
    void loadSoundsAndMusic();
    void loadCommodities();
    void loadGameFlow();
    void startNetworking();
    void createStatistics();
    void startAchievementsTimer();
    void loadGroupImages();
    void loadElementImages();
    void prepareShowcase();
    void createCurrentGame();
    void createInAppManager();
    void planLocalNotifications();
    // Focus steps of the reminder plan: planned on leaving, cancelled on return
    // (by a queued step while the plan does not exist yet).
    void planRemindersOnLeaving();
    void cancelRemindersOnReturn();
    void cancelRemindersOnceMade();
    void loadVideoAds();
    void startOffersAndPromotions();
    void purgeCaches();
    // Switches the music off and stops the single track, at once.
    void stopMusic();

    // The language steps.
    void loadStringTables();
    void loadQuotes();
    void loadFonts();
    void languageStepsDone();

    Config* config_ = nullptr;
    // Goods read and write the configuration: they go before it.
    std::unique_ptr<CommodityManager> commodities_;
    ImageManager* imageManager_ = nullptr;
    ChangeWidgetController layoutSwitcher_;
    std::unique_ptr<LayoutManager> layoutManager_;
    // Screen name to the layout file it takes the next time it is fetched.
    std::map<std::string, std::string> pendingLayoutParams_;
    MessageQueue messages_;
    FPSManager fps_{60};
    uint64_t setupBudget_ = 14;
    std::string documentsRoot_;
    std::string dataRoot_;
    int64_t currentTime_ = 0;
    JTime frameClock_[2];
    std::string aspectFolder_;
    ofPoint lastTouch_;
    bool sessionCounted_ = false;
    DialogManager dialogs_;
    // Made by the constructor; gone before the image cache.
    std::unique_ptr<JMessageBoxManager> messageBoxes_;
    std::unique_ptr<InAppManager> inAppManager_;
    std::unique_ptr<FeaturedManager> featured_;
    std::unique_ptr<UniverseManager> universe_;
    std::unique_ptr<AutoAction> autoAction_;
    // The exit box is queued or shown.
    bool exitBoxShowing_ = false;
    // The dialogs attached to the overlay root by showDialog.
    std::vector<WeakRef<Dialog>> shownDialogs_;
    SchedulerTime scheduler_;
    SoundManager sounds_;
    MusicManager music_;
    Widget overlayRoot_;
    JTime configRefreshTimer_;
    std::atomic<bool> setupComplete_{false};
    JMutex focusLock_;
    int focusState_ = 0;
    bool justLaunched_ = false;
    bool justReturned_ = false;
    // The promotion list request has been let go (first frame after set-up).
    bool promotionsRequested_ = false;
    float playTime_ = 0.0f;
    // The launch source and the push payloads arrive on the main thread while
    // the set-up thread creates the push handler.
    mutable std::mutex pushLock_;
    int launchNotificationSeen_ = 0;
    std::string heldLaunchPayload_;
    bool pushHandlerReady_ = false;
    // Payloads that came for the push handler while set-up still ran, oldest
    // first, each with whether it launched the game; the first frame after
    // set-up hands them over.
    std::vector<std::pair<std::string, bool>> heldPayloads_;
    // Main thread: whether the first frame after set-up has handed them over.
    bool heldPayloadsDelivered_ = false;
    std::vector<std::string> remoteNotifications_;
    std::unique_ptr<RemoteNotificationManager> remoteNotificationManager_;
    std::unique_ptr<LocalNotificationManager> localNotifications_;
    // The game's own video clips.
    std::unique_ptr<VideoAdManager> videoAds_;
    std::unique_ptr<NotificationMng> notifications_;
    std::unique_ptr<Networking> networking_;
    // Sends through the server client: it goes before it.
    std::unique_ptr<StatisticsManager> statistics_;
    std::unique_ptr<CloudManager> cloudManager_;
    // Adds to the notification log and runs on the scheduler: it goes before both.
    std::unique_ptr<AchievementsMng> achievementsMng_;
    // Its boxes hold pictures and goods: it goes first when the application ends.
    std::unique_ptr<BonusChecker> bonusChecker_;
    // After the scheduler: the game flow's light timer leaves it when destroyed.
    std::unique_ptr<GameFlow> gameFlow_;
    std::unique_ptr<FontManager> fontManager_;
    // Made on the set-up thread, used on the main thread.
    std::atomic<Localization*> localization_{nullptr};
    std::unique_ptr<QuoteManager> quoteManager_;
    // They hold references in the image cache.
    std::unique_ptr<GroupImagesManager> groupImages_;
    std::unique_ptr<ElementImagesManager2> elementImages_;
    CharsetRetriever charset_;
    // Its configuration viewers are message boxes: reset with the boxes.
    std::unique_ptr<CheatManager> cheats_;
};

// The body of an invitation mail: every "{SYMBOL}" is replaced by what a layout
// would show for it (credentials answer nothing), rescanning from where each
// replacement begins; an unclosed "{" or a body that keeps expanding ends the
// replacing with an error line naming `path`.
// Reads a push payload: the object "zemble" with "id", "number" (or "n") as
// an unsigned decimal (0 when missing or not entirely a number) and "params"
// (or "p") written as JSON on one line (empty when missing). False without
// "zemble" or its "id".
bool parseNotificationPayload(const std::string& payload, std::string& id, unsigned& number, std::string& params);

// The save converter registered under the name when it is one, else null.
std::unique_ptr<SaveConverterCommon> createSaveConverter(const std::string& name);

std::string expandInviteBody(const std::string& text, const std::string& path);
