/*
 * Brings the application up in two stages. init() prepares what later steps lean on: networking,
 * configuration, the aspect and resolution folders, fonts, layouts and the download queue. setup()
 * then loads content and services, partly at once and partly as steps put in a queue with
 * enqueue(), opens the main menu and raises setupComplete_. The order carries meaning: resource
 * paths need the chosen resolution, and the language steps share charset_, which texts and quotes
 * fill before the fonts are built from it. Cache purging and stopping the music are here as well.
 */
#include "application/Application.h"

#include "ads/FeaturedManager.h"
#include "ads/FullscreenPromoOperator.h"
#include "ads/PromoManager.h"
#include "ads/UniverseManager.h"
#include "ads/VideoAdManager.h"

#include "application/ApplicationDetail.h"
#include "bonus/BonusChecker.h"
#include "animation/EffectorClasses.h"
#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "bonus/DailyBonus.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "addons/ofxDirList.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "graphics/FontManager.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/PostProcess.h"
#include "menus/NotificationMng.h"
#include "online/LocalNotificationManager.h"
#include "online/Networking.h"
#include "online/ServerAddress.h"
#include "resources/HttpForm.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "core/Factory.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "online/CloudManager.h"
#include "online/SaveConverter.h"
#include "resources/PlistReader.h"
#include "shop/InAppManager.h"
#include "shop/ShopClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/ios/WaitScreen.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "social/AchievementsMng.h"
#include "social/StatisticsEventListener.h"
#include "social/StatisticsFreeEventListener.h"
#include "social/StatisticsManager.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"
#include <GLES/gl.h>
#include <algorithm>
#include <ctime>
#include <memory>

namespace {

const char* const kLocalNotificationsFileName = "data/notifications.xml";

// The characters every language's fonts hold, whatever its texts say.
const char* const kApplicationBaseCharacters =
    " 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ£¥€ бру"
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯяюэьыъщшчцхфутсрпонмлкйизжёедгвба₽";

// The length test comes first: for a name shorter than the ending the unsigned subtraction would
// wrap, and compare() would throw for a position past the end.
bool applicationEndsWith(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// A folder that cannot be listed gives an empty list, just as an empty folder does; the callers
// learn of it when no choice is found.
std::vector<std::string> applicationListFolder(const std::string& folder)
{
    std::vector<HostFiles::Entry> entries;
    std::vector<std::string> names;
    if (!HostFiles::list(folder + "/", entries))
        return names;
    for (const HostFiles::Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

} // namespace

// ------------------------------------------------------------------ start-up

void Application::init()
{
    currentTime_ = HostClock::wallSeconds();
    // Both readings start equal, so a difference taken between them starts at zero.
    frameClock_[0] = frameClock_[1] = applicationdetail::processorTime();
    ofDisableDataPath();
    // glGetString() returns null when no context is current. The text is then empty, which turns
    // power-of-two textures on and PVRTC off, the choice that asks least of the hardware.
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    std::string extensionText = extensions != nullptr ? reinterpret_cast<const char*>(extensions) : "";
    ofSetUsePowerOfTwoTextures(extensionText.find("GL_APPLE_texture_2D_limited_npot") == std::string::npos);
    ofSetPvrtcTextureSupport(extensionText.find("GL_IMG_texture_compression_pvrtc") != std::string::npos);
    createNetworking();
    finishSaveReplace();
    createConfig();
    countLaunch();
    // Written only while empty, so later launches keep the time of the first one.
    if (config_->getString(cfgkey::notify_first_run_time).empty())
        config_->setInt(cfgkey::notify_first_run_time, currentTime_);
    createImageManager();
    // The aspect comes before the resolution: chooseAspect() sets the design size that
    // chooseResolution() reads. Both need the steps above, since the resolution levels are stored
    // in the image manager, and the steps below build their paths from level 0.
    chooseAspect();
    chooseResolution();
    loadShrinkLists();
    loadFontConfig();
    loadLayouts();
    createDownloadManager();
    // setup() reads this mark to decide whether to send the launch event.
    justLaunched_ = true;
}

void Application::setup()
{
    // The promotion list is applied on this thread; its request waits for the
    // first frame after set-up.
    PromoManager::holdRequests();
    loadFeatured();
    createRemoteNotifications();
    createLocalization();
    loadSoundsAndMusic();
    loadCommodities();
    loadGameFlow();
    createNotifications();
    convertSaves(false);
    // Follows convertSaves(), so the conversion works on the stored configuration before an answer
    // to these requests can change it.
    startNetworking();
    createStatistics();
    createAchievementsAndCloud();
    // Queued, not run here. The achievements timer step may already be waiting; the language steps
    // that reloadLanguage() adds come behind these two, so no string table or font is loaded when
    // the calls below run.
    enqueue(&Application::loadGroupImages);
    enqueue(&Application::loadElementImages);
    prepareShowcase();
    reloadLanguage(false);
    createAutoAction();
    createCurrentGame();
    createInAppManager();
    planLocalNotifications();
    // Integer division gives 16 whole milliseconds for a frame at 60 per second; less 2 this
    // leaves 14.
    setupBudget_ = 1000 / 60 - 2;
    // Read again because the loading above took time and the values from init() are old by now.
    currentTime_ = HostClock::wallSeconds();
    frameClock_[0] = frameClock_[1] = applicationdetail::processorTime();
    CommandDispatcher::instance().registerHandler("", this);
    loadVideoAds();
    startOffersAndPromotions();
    if (justLaunched_)
        sendNamedEvent(kEventApplicationLaunch, EventValue(this));
    gotoMainMenu();
    // Raised last, so whoever reads true finds the steps above done. That does not cover the
    // queue: isSetupQueueEmpty() answers for the steps still waiting there.
    setupComplete_.store(true);
}

bool Application::isSetupQueueEmpty()
{
    return isEmpty();
}

void Application::createConfig()
{
    // config_ is an owning bare pointer. The old store is gone before the new one exists, so
    // pointers taken from getConfig() earlier must not be used after this call.
    delete config_;
    config_ = new Config;
    config_->setDefaults();
    config_->setBundleFile(getDataPath(kBundleConfigFileName));
    // Passed as a function, so the documents path is worked out when it is asked for, not fixed
    // here. It captures this, so the store must not call it after the application is gone.
    config_->setUserFileProvider([this](Device*) { return getDocumentsPath(kConfigFileName); });
    // A reload (after a cloud restore) asks the server for its configuration again.
    config_->setReloadRequest([this] {
        if (networking_)
            networking_->requestConfig();
    });
    // Comes last: the defaults, both file locations and the reload request have to be in place
    // before anything is read.
    config_->load();
}

void Application::chooseAspect()
{
    ScreenScaler& scaler = ScreenScaler::instance();
    AspectFolderChoice choice = chooseAspectFolder(applicationListFolder(getDataPath(kAspectFolder)),
                                                   static_cast<float>(scaler.getScreenWidth()),
                                                   static_cast<float>(scaler.getScreenHeight()));
    // Without a match the folder name is emptied and the design size and overlay frame stay as
    // they were.
    if (!choice.found) {
        ofLog(OF_LOG_FATAL_ERROR, "%s", "Cannot find proper aspect for current resolution; build fail");
        aspectFolder_.clear();
        return;
    }
    aspectFolder_ = choice.name;
    // A folder chosen with a zero width or height is still used for its files, but gives no new
    // design size. Otherwise the overlay takes the same size as the scaler, so that both count in
    // the same units.
    if (choice.width != 0 && choice.height != 0) {
        scaler.setDesignSize(choice.width, choice.height);
        overlayRoot_.setFrame(ofRectangle(0, 0, static_cast<float>(choice.width), static_cast<float>(choice.height)));
    }
}

void Application::chooseResolution()
{
    ScreenScaler& scaler = ScreenScaler::instance();
    ResolutionFolderChoice choice = chooseResolutionFolder(
        applicationListFolder(getDataPath(kResolutionFolder)), scaler.getDesignWidth(), scaler.getDesignHeight(),
        static_cast<float>(scaler.getScreenWidth()), static_cast<float>(scaler.getScreenHeight()));
    if (!choice.found) {
        ofLog(OF_LOG_FATAL_ERROR, "%s", "Cannot find proper images for current resolution; build fail");
        return;
    }
    ImageManager* images = getImageManager();
    // Level 0 is the chosen folder at its own scale. It must be set before fallback.xml is read,
    // because that path is built from level 0.
    images->setResolution(0, ImageResolution{choice.name, 1.0f});
    std::string text;
    Device* device = Device::instance();
    if (device != nullptr && device->readResource(getResolutionPath("fallback.xml", 0), text)) {
        // Fallback folders follow in file order: a list of two entries becomes levels 1 and 2.
        // Without a device or a readable file level 0 stands alone.
        int level = 1;
        for (const FallbackEntry& entry : parseFallbackList(text))
            images->setResolution(level++, ImageResolution{entry.folder, entry.upscale});
    }
    scaler.setPixelScale(choice.pixelScale);
}

void Application::loadShrinkLists()
{
    Device* device = Device::instance();
    std::string devices;
    if (device == nullptr || !device->readResource(getResolutionPath("shrink_images_devices.txt", 0), devices))
        return;
    // Two lookups: the devices file leads from this device's description to the name of a list,
    // and that list holds the images with their factors. A device without an entry leaves the
    // factors untouched.
    std::string file = findShrinkListFile(devices, device->getDeviceDesc());
    std::string list;
    if (file.empty() || !device->readResource(getResolutionPath(file, 0), list))
        return;
    for (const auto& entry : parseShrinkList(list))
        getImageManager()->setShrinkFactor(entry.first, entry.second);
}

// ------------------------------------------------------------------ language steps

void Application::reloadLanguage(bool withWaitScreen)
{
    if (withWaitScreen)
        enqueue(&Application::showWaitScreen);
    // The order is needed: the texts and then the quotes add their characters to charset_, and
    // loadFonts() turns the result into the glyph mapping. A letter found only in a quote would
    // miss its glyph if the fonts came first.
    enqueue(&Application::loadStringTables);
    enqueue(&Application::loadQuotes);
    enqueue(&Application::loadFonts);
    enqueue(&Application::languageStepsDone);
    if (withWaitScreen)
        enqueue(&Application::hideWaitScreen);
}

void Application::showWaitScreen()
{
    if (WaitScreen* screen = WaitScreen::instance()) {
        screen->setShownMark(true);
        screen->show();
    }
}

void Application::loadStringTables()
{
    Localization* localization = getLocalization();
    if (localization == nullptr)
        return;
    std::string code = config_ != nullptr ? config_->getString(cfgkey::options_language) : std::string();
    // Starts afresh so that characters of the previous language do not pile up; loadQuotes() later
    // adds to the same set.
    charset_.clear();
    charset_.addText(kApplicationBaseCharacters);
    std::set<std::string> available = localization->scanLanguages();
    // A saved language that is not available falls back to "EN", and if that is missing too, to
    // the first in the set's order: with DE and FR present the result is DE. With nothing
    // available the code stays "EN".
    if (available.count(localization->resolveLanguage(code)) == 0) {
        code = "EN";
        if (available.count(localization->resolveLanguage(code)) == 0 && !available.empty())
            code = *available.begin();
    }
    if (localization->getLanguage() == toUpper(code)) {
        // The same language again loads nothing: its texts still need their glyphs.
        for (const auto& [key, text] : localization->getStrings())
            charset_.addText(text);
    }
    localization->setLanguage(code, &charset_);
}

void Application::loadQuotes()
{
    if (quoteManager_ == nullptr)
        quoteManager_ = std::make_unique<QuoteManager>();
    else
        quoteManager_->clear();
    Localization* localization = getLocalization();
    std::string folder = localization != nullptr ? localization->currentLanguageFolder() : std::string();
    // Tested after the clearing above, so a missing language folder leaves no quotes of the former
    // language behind.
    if (folder.empty())
        return;
    quoteManager_->loadQuotes(joinPath(folder, kQuotesFileName), &charset_, false);
    quoteManager_->loadMessages(joinPath(folder, kMessagesFileName), &charset_, false);
    // The kit lists names sorted byte-wise, so the extra files apply alike everywhere.
    for (const std::string& name : ofxDirList::listDir(folder)) {
        // The strict size test passes over a name that is nothing but the ending. A name is tried
        // as quotes first and as messages only if that fails.
        if (name.size() > kQuotesFileEnding.size() && applicationEndsWith(name, kQuotesFileEnding))
            quoteManager_->loadQuotes(joinPath(folder, name), &charset_, true);
        else if (name.size() > kMessagesFileEnding.size() && applicationEndsWith(name, kMessagesFileEnding))
            quoteManager_->loadMessages(joinPath(folder, name), &charset_, true);
    }
}

void Application::loadFonts()
{
    if (defaultCharset != nullptr)
        defaultCharset->release();
    // The shared mapping is replaced even without a font manager; existing fonts get it through
    // applyLanguage() below.
    defaultCharset = new uniMapper(charset_.toString());
    Localization* localization = getLocalization();
    if (fontManager_ != nullptr && localization != nullptr)
        fontManager_->applyLanguage(localization->resolveLanguage(localization->getLanguage()), defaultCharset,
                                    {"small"});
}

void Application::languageStepsDone() {}
void Application::hideWaitScreen()
{
    if (WaitScreen* screen = WaitScreen::instance()) {
        screen->setShownMark(false);
        screen->hide();
    }
}

// ------------------------------------------------------------------ game model steps

void Application::loadGameFlow()
{
    gameFlow_->load();
}

void Application::createNotifications()
{
    if (!notifications_)
        notifications_ = std::make_unique<NotificationMng>();
}

// ------------------------------------------------------------------ steps of other subsystems

void Application::createNetworking()
{
    if (!networking_)
        networking_ = std::make_unique<Networking>(this);
}
void Application::createImageManager()
{
    getImageManager();
}
void Application::setFontManager(std::unique_ptr<FontManager> fonts)
{
    fontManager_ = std::move(fonts);
}
// Has to follow chooseAspect() and chooseResolution(): the file is looked up in resolution level
// 0, and the glyph scale comes from the scaler's fit.
void Application::loadFontConfig()
{
    fontManager_ = std::make_unique<FontManager>();
    fontManager_->loadConfig(getResolutionPath(kFontConfigFileName, 0));
    fontManager_->setGlyphScale(FontManager::glyphScaleForFit(ScreenScaler::instance().getFitScale()));
}
// The download queue continues what an earlier run left unfinished.
void Application::createDownloadManager()
{
    auto* downloads = new CocoaDownloadManager();
    CocoaDownloadManager::setInstance(downloads);
    // 0x60000 is 393216, or 384 times 1024. It is set before resume(), so continued downloads
    // start with it.
    downloads->setChunkSize(0x60000);
    downloads->resume();
}
void Application::loadFeatured()
{
    // The stored list with its tap times; the packaged one when that gives
    // none. The pictures are fetched when the server's list arrives.
    if (featured_ == nullptr)
        featured_ = std::make_unique<FeaturedManager>();
    featured_->setFilePath(getDocumentsPath(FeaturedManager::kFileName));
    featured_->load();
    if (featured_->isEmpty()) {
        featured_->setFilePath(getDataPath("featured/feature.xml"));
        featured_->load();
    }
}

void Application::createLocalization()
{
    if (getLocalization() != nullptr)
        return;
    auto* localization = new Localization(getDataPath(kLocalizationFolder), "EN");
    // The release store pairs with an acquire load: a thread that sees the pointer that way also
    // sees the finished object.
    localization_.store(localization, std::memory_order_release);
    Localization::setInstance(localization);
}
void Application::startNetworking()
{
    if (!networking_)
        return;
    // The delegate is set before the requests go out, so their answers find someone to receive
    // them.
    networking_->setDelegate(this);
    networking_->requestStartGame();
    networking_->requestConfig();
}
void Application::createStatistics()
{
    if (statistics_)
        return;
    // The sender below keeps this bare pointer, so the networking object must live as long as
    // forms may be sent. createNetworking() keeps an existing object, which holds the pointer good
    // across a second call.
    Networking* networking = networking_.get();
    statistics_ = std::make_unique<StatisticsManager>(
        getDocumentsPath(StatisticsManager::kFileName), [networking](const HttpForm& form) {
            // False tells the statistics manager that the form was not passed on. True means it
            // was handed to networking, not that the server has received it.
            if (networking == nullptr || networking->getScriptUrl().empty())
                return false;
            networking->sendStatForm(form);
            return true;
        });
    statistics_->start();
    StatisticsEventListener::instance().attach(statistics_.get());
    Device* device = Device::instance();
    // The free game type gets a second listener beside the common one; both feed the same
    // statistics object.
    if (device != nullptr && device->getGameType() == Device::GAME_TYPE_FREE)
        StatisticsFreeEventListener::instance().attach(statistics_.get());
}
void Application::createAchievementsAndCloud()
{
    if (!cloudManager_)
        cloudManager_ = std::make_unique<CloudManager>();
    if (!achievementsMng_) {
        // The timer step is queued together with the creation, so a second call of this method
        // does not start another timer.
        achievementsMng_ = std::make_unique<AchievementsMng>();
        // The scheduler belongs to the main thread.
        enqueue(&Application::startAchievementsTimer);
    }
}
void Application::startAchievementsTimer()
{
    // Tested again because the step runs later than the call that queued it.
    if (achievementsMng_)
        achievementsMng_->startTimer(scheduler_);
}
void Application::loadGroupImages()
{
    // The loaded check makes a repeated step harmless: what is in place is not read twice.
    if (!groupImages_->isLoaded())
        groupImages_->load(getResolutionPath(kGroupImagesFileName, 0));
}
void Application::loadElementImages()
{
    if (!elementImages_->isLoaded())
        elementImages_->load(kElementImagesFileName);
}
void Application::prepareShowcase()
{
    // The showcase's records are read once; their pictures are fetched now and
    // kept in the documents folder. Like every other request of the game's
    // services, none goes out while no server address is set.
    if (universe_ == nullptr)
        universe_ = std::make_unique<UniverseManager>();
    // The records are read whether or not an address is set; only the picture downloads depend on
    // it.
    universe_->load();
    if (!ServerAddress::fromSettings().empty())
        universe_->startDownloads();
}
void Application::createAutoAction()
{
    // The old one saves its actions before the new one reads them.
    autoAction_.reset();
    // A plain assignment without the reset would construct the new object first and destroy the
    // old one afterwards, the wrong way round for the saved actions.
    autoAction_ = std::make_unique<AutoAction>();
}
void Application::createCurrentGame()
{
    // The scheduler and the event bus reach the object only after set-up.
    IZembleGame* game = im::Factory::create<IZembleGame>("current_game");
    if (game == nullptr)
        return;
    // Made current before init(), so code that runs inside init() can already reach the game.
    IZembleGame::setCurrent(game);
    game->init();
    game->afterSetup(config_);
}
void Application::createInAppManager()
{
    auto manager = std::make_unique<InAppManager>();
    manager->setPurchasesPath(getDocumentsPath(kPurchasesFileName));
    InAppManager* started = manager.get();
    // Ownership moves before init() is called, so anything init() sets off finds inAppManager_
    // filled; onEvent() leaves purchases untracked while it is null.
    inAppManager_ = std::move(manager);
    started->init();
}
void Application::planLocalNotifications()
{
    Device* device = Device::instance();
    if (device == nullptr || !device->hasLocalNotifications())
        return;
    auto plan = std::make_unique<LocalNotificationManager>();
    plan->load(getDataPath(kLocalNotificationsFileName));
    // Withdraws notifications at each start; none is scheduled in this method. On a device without
    // local notifications the method has already returned.
    plan->cancelAll();
    localNotifications_ = std::move(plan);
}
void Application::loadVideoAds()
{
    videoAds_ = std::make_unique<VideoAdManager>();
    videoAds_->load("videoads/videoads.json");
}
void Application::startOffersAndPromotions()
{
    // The saved promotion list applies now; the slots made later build from it.
    PromoManager::instance();
    // The full-screen promotion counts the returns from the reaction screen.
    FullscreenPromoOperator::instance();
    // The automatic offers read their presets and records and start their
    // timer before the bonus checker listens.
    AutoOffers::instance()->init();
    // The bonus checker grants through the goods and shows its boxes over
    // every screen; it listens from here on.
    if (bonusChecker_ == nullptr)
        bonusChecker_ = std::make_unique<BonusChecker>();
    bonusChecker_->startListening();
    // The daily plan of an earlier session joins the stores written again
    // when the documents folder is made again.
    loadDailyBonusPlan();
}
void Application::purgeCaches()
{
    // Users go before what they use: layouts first, then the effects, then the images, so that
    // pictures freed by the first two can leave in the same pass.
    if (layoutManager_ != nullptr)
        layoutManager_->purgeUnusedLayouts();
    // The effects' sprites go in the same image purge.
    ParticleEffectLoader::clearCache();
    if (imageManager_ != nullptr)
        imageManager_->purgeUnused();
    // Boxes shown or queued are in use and stay.
    messageBoxes_->deleteFree();
    Widget::clearXmlCache();
}

// ------------------------------------------------------------------ sounds and music

void Application::loadSoundsAndMusic()
{
    sounds_.load(getDataPath(kSoundsFileName));
    // The saved switches are applied once the lists are loaded; without a configuration the sound
    // and music managers keep their own settings.
    if (config_ != nullptr) {
        sounds_.setSoundsEnabled(config_->getBool(cfgkey::options_sound));
        sounds_.setVoicesEnabled(config_->getBool(cfgkey::options_voice));
    }
    music_.load(getDataPath(kMusicFileName));
    if (config_ != nullptr)
        music_.setMusicEnabled(config_->getBool(cfgkey::options_music));
}

void Application::stopMusic()
{
    music_.setMusicEnabled(false);
    music_.stopTrack(music_.getTrackName());
    // One update by hand, so the stop does not have to wait for the next regular one.
    music_.update(JTime());
}
