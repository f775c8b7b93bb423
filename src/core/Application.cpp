#include "core/Application.h"

#include "animation/EffectorClasses.h"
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
#include "graphics/PostProcess.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "shop/Commodity.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "ui/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <algorithm>
#include <ctime>

namespace {

Application* gApplicationInstance = nullptr;

std::string applicationStripTrailingSlashes(const std::string& path)
{
    size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

JTime applicationProcessorTime()
{
    return JTime::fromSeconds(static_cast<double>(std::clock()) / 1000000.0);
}

// The characters every language's fonts hold, whatever its texts say.
const char* const kApplicationBaseCharacters =
    " 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ£¥€ бру"
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯяюэьыъщшчцхфутсрпонмлкйизжёедгвба₽";

bool applicationEndsWith(const std::string& name, const std::string& ending)
{
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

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

Application::Application()
    : currentTime_(HostClock::wallSeconds()),
      messageBoxes_(std::make_unique<JMessageBoxManager>()), gameFlow_(std::make_unique<GameFlow>()),
      groupImages_(std::make_unique<GroupImagesManager>()), elementImages_(std::make_unique<ElementImagesManager2>())
{
    // The class names of the data files.
    registerWidgetClasses();
    registerLayoutClasses();
    registerEffectorClasses();
    registerTransitionClasses();
    registerConditionClasses();
    registerGameClasses();
    registerModelEventTexts();
    subscribe(kSystemAspectChangedEvent);
    subscribe(kSystemAspectChangingEvent);
    subscribe(kEventInappBuy);
    subscribe(kEventReturnToGameFromReaction);
    // Screens requested by the set-up thread wait until set-up has completed
    // and its queued steps (string tables, fonts) have run.
    layoutSwitcher_.setDelegate(this);
    layoutSwitcher_.setIncomingHeld(true);
}

Application::~Application()
{
    // Screens go before the fonts, images and texts they show.
    layoutSwitcher_.reset();
    layoutManager_.reset();
    // Boxes give the backdrop's picture back to the image cache.
    messageBoxes_.reset();
    // Fonts hold the character set: they go first.
    fontManager_.reset();
    if (defaultCharset != nullptr) {
        defaultCharset->release();
        defaultCharset = nullptr;
    }
    quoteManager_.reset();
    if (Localization* localization = localization_.exchange(nullptr)) {
        if (Localization::instance() == localization)
            Localization::setInstance(nullptr);
        delete localization;
    }
    CommandDispatcher::instance().unregisterHandler("", this);
    scheduler_.cancel(this);
    if (IZembleGame* product = IZembleGame::getCurrent()) {
        product->shutdown();
        IZembleGame::setCurrent(nullptr);
    }
    gameFlow_.reset();
    // The registries give their pictures back before the cache goes.
    elementImages_.reset();
    groupImages_.reset();
    delete imageManager_;
    delete config_;
    if (gApplicationInstance == this)
        gApplicationInstance = nullptr;
}

Application* Application::instance()
{
    return gApplicationInstance;
}

ImageManager* Application::currentImageManager()
{
    return gApplicationInstance != nullptr ? gApplicationInstance->getImageManager() : nullptr;
}

void Application::setInstance(Application* application)
{
    gApplicationInstance = application;
}

// ------------------------------------------------------------------ start-up

void Application::init()
{
    currentTime_ = HostClock::wallSeconds();
    frameClock_[0] = frameClock_[1] = applicationProcessorTime();
    ofDisableDataPath();
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    std::string extensionText = extensions != nullptr ? reinterpret_cast<const char*>(extensions) : "";
    ofSetUsePowerOfTwoTextures(extensionText.find("GL_APPLE_texture_2D_limited_npot") == std::string::npos);
    ofSetPvrtcTextureSupport(extensionText.find("GL_IMG_texture_compression_pvrtc") != std::string::npos);
    createNetworking();
    createConfig();
    countLaunch();
    if (config_->getString(cfgkey::notify_first_run_time).empty())
        config_->setInt(cfgkey::notify_first_run_time, currentTime_);
    createImageManager();
    chooseAspect();
    chooseResolution();
    loadShrinkLists();
    loadFontConfig();
    loadLayouts();
    createDownloadManager();
    justLaunched_ = true;
}

void Application::setup()
{
    loadFeatured();
    createRemoteNotifications();
    createLocalization();
    loadSoundsAndMusic();
    loadCommodities();
    loadGameFlow();
    createNotifications();
    convertSaves();
    startNetworking();
    createStatistics();
    createAchievementsAndCloud();
    enqueue(&Application::loadGroupImages);
    enqueue(&Application::loadElementImages);
    prepareShowcase();
    reloadLanguage(false);
    createAutoAction();
    createCurrentGame();
    createInAppManager();
    planLocalNotifications();
    setupBudget_ = 1000 / 60 - 2;
    currentTime_ = HostClock::wallSeconds();
    frameClock_[0] = frameClock_[1] = applicationProcessorTime();
    CommandDispatcher::instance().registerHandler("", this);
    loadVideoAds();
    startOffersAndPromotions();
    if (justLaunched_)
        sendNamedEvent(kEventApplicationLaunch, EventValue(this));
    gotoMainMenu();
    setupComplete_.store(true);
}

bool Application::isSetupQueueEmpty()
{
    return isEmpty();
}

void Application::createConfig()
{
    delete config_;
    config_ = new Config;
    config_->setDefaults();
    config_->setBundleFile(getDataPath(kBundleConfigFileName));
    config_->setUserFileProvider([this](Device*) { return getDocumentsPath(kConfigFileName); });
    config_->load();
}

void Application::chooseAspect()
{
    ScreenScaler& scaler = ScreenScaler::instance();
    AspectFolderChoice choice = chooseAspectFolder(applicationListFolder(getDataPath(kAspectFolder)),
                                                   static_cast<float>(scaler.getScreenWidth()),
                                                   static_cast<float>(scaler.getScreenHeight()));
    if (!choice.found) {
        ofLog(OF_LOG_FATAL_ERROR, "%s", "Cannot find proper aspect for current resolution; build fail");
        aspectFolder_.clear();
        return;
    }
    aspectFolder_ = choice.name;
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
    images->setResolution(0, ImageResolution{choice.name, 1.0f});
    std::string text;
    Device* device = Device::instance();
    if (device != nullptr && device->readResource(getResolutionPath("fallback.xml", 0), text)) {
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
    std::string file = findShrinkListFile(devices, device->getDeviceDesc());
    std::string list;
    if (file.empty() || !device->readResource(getResolutionPath(file, 0), list))
        return;
    for (const auto& entry : parseShrinkList(list))
        getImageManager()->setShrinkFactor(entry.first, entry.second);
}

// ------------------------------------------------------------------ the frame

void Application::update(JTime frameTime)
{
    currentTime_ = HostClock::wallSeconds();
    // Screens purged while in use go now, before any tree is walked.
    if (layoutManager_ != nullptr)
        layoutManager_->deleteRetired();
    layoutSwitcher_.update(frameTime);
    overlayRoot_.update(frameTime);
    if (run(setupBudget_) || !setupComplete_.load())
        return;
    layoutSwitcher_.setIncomingHeld(false);
    dialogs_.update(frameTime);
    scheduler_.update(frameTime);
    configRefreshTimer_ += frameTime;
    if (config_ != nullptr) {
        if (configRefreshTimer_.seconds() >= static_cast<double>(config_->getUInt(cfgkey::config_update_time))) {
            // The server client asks for the configuration here once it exists.
            configRefreshTimer_ = JTime();
        }
        config_->saveIfDirty();
    }
    music_.update(frameTime);
    justLaunched_ = false;
    justReturned_ = false;
    playTime_ += static_cast<float>(frameTime.seconds());
}

void Application::draw()
{
    frameClock_[0] = frameClock_[1];
    frameClock_[1] = applicationProcessorTime();
    ofSetColor(255, 255, 255, 255);
    ofPushMatrix();
    PostProcess::instance().begin();
    applyScreenTransform();
    ofEnableAlphaBlending();
    layoutSwitcher_.draw();
    overlayRoot_.render();
    PostProcess::instance().end();
    ofPopMatrix();
}

void Application::applyScreenTransform()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    if (scaler.getOffsetX() != 0 || scaler.getOffsetY() != 0)
        ofTranslate(static_cast<float>(scaler.getOffsetX()), static_cast<float>(scaler.getOffsetY()), 0.0f);
    if (scaler.getFitScale() != 1.0f)
        ofScale(scaler.getFitScale(), scaler.getFitScale(), 1.0f);
}

Layout* Application::screenForTouches()
{
    if (!overlayRoot_.getChildren().empty() || layoutSwitcher_.isBusy())
        return nullptr;
    return getCurrentLayout();
}

bool Application::touchDown(const ofPoint& point)
{
    lastTouch_ = point;
    bool taken = overlayRoot_.touchDown(point);
    if (Layout* layout = screenForTouches())
        return layout->touchDown(point);
    return taken;
}

bool Application::touchMoved(const ofPoint& point)
{
    lastTouch_ = point;
    overlayRoot_.touchMoved(point);
    if (Layout* layout = screenForTouches())
        layout->touchMoved(point);
    return false;
}

bool Application::touchUp(const ofPoint& point)
{
    lastTouch_ = point;
    overlayRoot_.touchUp(point);
    if (Layout* layout = screenForTouches())
        layout->touchUp(point);
    return false;
}

bool Application::touchCancelled(const ofPoint& point)
{
    lastTouch_ = point;
    overlayRoot_.touchCancelled(point);
    if (Layout* layout = screenForTouches())
        layout->touchCancelled(point);
    return false;
}

bool Application::multiTouchDown(const TouchMap& touches)
{
    bool taken = overlayRoot_.multiTouchDown(touches);
    if (Layout* layout = screenForTouches())
        return layout->multiTouchDown(touches);
    return taken;
}

bool Application::multiTouchMoved(const TouchMap& touches)
{
    overlayRoot_.multiTouchMoved(touches);
    if (Layout* layout = screenForTouches())
        layout->multiTouchMoved(touches);
    return false;
}

bool Application::multiTouchUp(const TouchMap& touches)
{
    overlayRoot_.multiTouchUp(touches);
    if (Layout* layout = screenForTouches())
        layout->multiTouchUp(touches);
    return false;
}

bool Application::multiTouchCancelled(const TouchMap& touches)
{
    overlayRoot_.multiTouchCancelled(touches);
    if (Layout* layout = screenForTouches())
        layout->multiTouchCancelled(touches);
    return false;
}

void Application::handleBack()
{
    if (layoutSwitcher_.getState() != 0)
        return;
    if (Dialog* dialog = dialogs_.currentDialog()) {
        dialog->onBack();
        return;
    }
    Layout* layout = getCurrentLayout();
    if (layout == nullptr)
        return;
    if (layout->getLayoutName() == "Planet" && config_ != nullptr && !config_->getBool(cfgkey::showed_intro))
        return;
    layout->backOrTopDialog();
}

void Application::lostFocus()
{
    JMutexLock lock(focusLock_);
    if (focusState_ == 1 || focusState_ == 2)
        return;
    layoutSwitcher_.finishTransition();
    layoutSwitcher_.clearPreload();
    if (Layout* layout = getCurrentLayout())
        layout->lostFocus();
    layoutSwitcher_.update(JTime());
    focusState_ = 2;
    purgeCaches();
    stopMusic();
    if (config_ != nullptr) {
        config_->setInt(cfgkey::social_net_session_end, currentTime_);
        config_->save();
        sessionCounted_ = false;
    }
    sendNamedEvent(kEventApplicationClose, EventValue(this));
    focusState_ = 0;
    sounds_.stopAll();
}

void Application::gotFocus()
{
    JMutexLock lock(focusLock_);
    if (focusState_ == 1 || focusState_ == 2)
        return;
    focusState_ = 1;
    countLaunch();
    if (config_ != nullptr) {
        // A clock set back makes the absence negative: it counts as none.
        int64_t absence = HostClock::wallSeconds() - config_->getInt(cfgkey::social_net_session_end);
        if (absence < 0)
            absence = 0;
        if (static_cast<uint64_t>(absence) > config_->getUInt(cfgkey::initgame_params_reset_to_main_menu_timeout))
            resetToMainMenu();
        music_.setMusicEnabled(config_->getBool(cfgkey::options_music));
    }
    if (Layout* layout = getCurrentLayout())
        layout->gotFocus();
    justReturned_ = true;
    if (!justLaunched_)
        sendNamedEvent(kEventApplicationReturn, EventValue(this));
    focusState_ = 0;
    scheduler_.schedule(this, 0, 0.0f);
}

void Application::onMemoryWarning()
{
    // Screens first: what they give back is then free for the image purge.
    if (layoutManager_ != nullptr)
        layoutManager_->purgeUnusedLayouts();
    if (imageManager_ != nullptr)
        imageManager_->purgeUnused();
    messageBoxes_->deleteFree();
}

void Application::countLaunch()
{
    if (config_ == nullptr || sessionCounted_)
        return;
    config_->setUInt(cfgkey::social_net_session_number, config_->getUInt(cfgkey::social_net_session_number) + 1);
    config_->setInt(cfgkey::social_net_session_begin, currentTime_);
    config_->save();
    sessionCounted_ = true;
}

// ------------------------------------------------------------------ screens

Layout* Application::getCurrentLayout() const
{
    if (layoutManager_ == nullptr)
        return nullptr;
    return layoutManager_->findLayout(layoutSwitcher_.getCurrentName());
}

void Application::loadLayouts()
{
    layoutManager_ = std::make_unique<LayoutManager>();
    layoutManager_->loadLayouts(kLayoutsFileName);
}

void Application::setPendingLayoutFile(const std::string& name, const std::string& xmlFile)
{
    pendingLayoutParams_[name] = xmlFile;
}

void Application::applyPendingLayoutFile(const std::string& name, Widget* screen)
{
    if (screen == nullptr || pendingLayoutParams_.empty())
        return;
    auto found = pendingLayoutParams_.find(name);
    if (found == pendingLayoutParams_.end())
        return;
    if (!found->second.empty())
        screen->setXmlFile(found->second);
    pendingLayoutParams_.erase(found);
}

void Application::layoutWillChange(ChangeWidgetController*, const std::string& name)
{
    Trace::write("layout", name);
    Layout* layout = layoutManager_ != nullptr ? layoutManager_->findLayout(name) : nullptr;
    if (layout != nullptr)
        CommandDispatcher::instance().registerHandler(Layout::kHandlerName, layout);
    else
        CommandDispatcher::instance().unregisterHandler(Layout::kHandlerName, nullptr);
    sendNamedEvent(kEventLayoutWillChange, EventValue(this), EventValue(layout));
}

void Application::layoutDidChange(ChangeWidgetController*, const std::string& name)
{
    Layout* layout = layoutManager_ != nullptr ? layoutManager_->findLayout(name) : nullptr;
    sendNamedEvent(kEventLayoutDidChange, EventValue(this), EventValue(layout));
}

Widget* Application::getLayout(ChangeWidgetController*, const std::string& name)
{
    if (layoutManager_ == nullptr)
        return nullptr;
    Layout* layout = layoutManager_->findLayout(name);
    applyPendingLayoutFile(name, layout);
    return layout;
}

Widget* Application::getOrCreateLayout(ChangeWidgetController*, const std::string& name)
{
    if (layoutManager_ == nullptr)
        return nullptr;
    Layout* layout = layoutManager_->acquireLayout(name);
    applyPendingLayoutFile(name, layout);
    return layout;
}

int Application::releaseLayout(ChangeWidgetController*, const std::string& name)
{
    if (layoutManager_ != nullptr)
        layoutManager_->releaseLayout(name);
    return 0;
}

void Application::changeLayout(const std::string& name, const std::string& param)
{
    if (name == "back")
        layoutSwitcher_.goBack(param);
    else
        layoutSwitcher_.changeWidget(name, param);
}

void Application::gotoMainMenu()
{
    if (layoutSwitcher_.getCurrentName() != "MainMenu")
        changeLayout("MainMenu", "");
}

void Application::resetToMainMenu()
{
    if (Layout* layout = getCurrentLayout()) {
        layout->willDisappear();
        layout->didDisappear();
    }
    layoutSwitcher_.reset();
    gotoMainMenu();
    purgeCaches();
    if (!run(setupBudget_) && setupComplete_.load())
        layoutSwitcher_.update(JTime());
}

// ------------------------------------------------------------------ dialogs

void Application::showDialog(Dialog* dialog, uint64_t)
{
    if (dialog == nullptr)
        return;
    overlayRoot_.addChild(dialog, 0, true);
    // One that belongs to another parent stays there and is not ours to detach.
    if (dialog->getParent() != &overlayRoot_)
        return;
    auto listed = std::find_if(shownDialogs_.begin(), shownDialogs_.end(),
                               [dialog](const WeakRef<Dialog>& entry) { return entry.get() == dialog; });
    if (listed == shownDialogs_.end())
        shownDialogs_.emplace_back(dialog);
}

void Application::hideDialog(Dialog* dialog, uint64_t)
{
    // Destroyed dialogs have left the overlay already: their entries go.
    shownDialogs_.erase(std::remove_if(shownDialogs_.begin(), shownDialogs_.end(),
                                       [](const WeakRef<Dialog>& entry) { return entry.get() == nullptr; }),
                        shownDialogs_.end());
    if (dialog == nullptr)
        return;
    auto listed = std::find_if(shownDialogs_.begin(), shownDialogs_.end(),
                               [dialog](const WeakRef<Dialog>& entry) { return entry.get() == dialog; });
    if (listed == shownDialogs_.end())
        return;
    shownDialogs_.erase(listed);
    dialog->detachFromParent();
}

// ------------------------------------------------------------------ message boxes

JMessageBox* Application::showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                         const std::string& firstCaption, const std::string& secondCaption,
                                         bool noAnimation)
{
    return showMessageBoxOfType(std::string(), delegate, tag, text, firstCaption, secondCaption, noAnimation);
}

JMessageBox* Application::showMessageBoxNoParent(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                                 const std::string& firstCaption, const std::string& secondCaption,
                                                 bool noAnimation)
{
    return showMessageBox(delegate, tag, text, firstCaption, secondCaption, noAnimation);
}

JMessageBox* Application::showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t tag,
                                               const std::string& text, const std::string& firstCaption,
                                               const std::string& secondCaption, bool noAnimation)
{
    JMessageBox* box = fillMessageBox(messageBoxes_->spawn(layoutFile), delegate, tag, text, firstCaption,
                                      secondCaption, noAnimation);
    box->setPrice(std::string());
    return box;
}

JMessageBox* Application::fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag,
                                         const std::string& text, const std::string& firstCaption,
                                         const std::string& secondCaption, bool noAnimation)
{
    if (box == nullptr)
        return nullptr;
    if (!text.empty())
        box->setText(JMessageBox::kTextMessage, text);
    if (noAnimation)
        box->disableAnimation();
    if (!secondCaption.empty()) {
        box->setButtonMode(JMessageBox::kButtonsLeftRight);
        box->setText(JMessageBox::kTextLeft, firstCaption);
        box->setText(JMessageBox::kTextRight, secondCaption);
    } else {
        box->setButtonMode(JMessageBox::kButtonsMiddle);
        box->setText(JMessageBox::kTextMiddle, firstCaption);
    }
    dialogs_.enqueue(box, this, delegate, tag);
    box->setLayoutDirty();
    return box;
}

void Application::showExitGameBox()
{
    Device* device = Device::instance();
    if (device != nullptr && device->handlesExitRequest()) {
        device->requestExit();
        return;
    }
    if (exitBoxShowing_)
        return;
    const std::string key = "MESSAGEBOX_EXIT_GAME";
    Localization* localization = getLocalization();
    std::string text = localization != nullptr ? localization->getRandomStringWithPrefix(key) : std::string();
    // Without such a text the key itself shows, not the pooled box's last message.
    if (text.empty())
        text = key;
    showMessageBox(this, kExitGameBoxTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    exitBoxShowing_ = true;
}

void Application::dialogWillShow(Dialog*, uint64_t tag)
{
    if (tag == kExitGameBoxTag)
        exitBoxShowing_ = true;
}

void Application::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    Device* device = Device::instance();
    switch (tag) {
    case kRestorePurchasesBoxTag:
        if (box != nullptr && box->getResult() == JMessageBox::kResultLeft)
            ofLog(OF_LOG_VERBOSE, "%s", "application: no in-app manager to restore the purchases");
        break;
    case kExitGameBoxTag:
        // A box destroyed before it closed is not showing either.
        if (box == nullptr && dialog != nullptr)
            break;
        if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && device != nullptr)
            device->exitApplication();
        exitBoxShowing_ = false;
        break;
    case kRateGameBoxTag:
        if (box != nullptr && box->getResult() != JMessageBox::kResultClosed && device != nullptr)
            device->rateGame();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ launch sources and payloads

void Application::handleLaunchNotification(const std::string& payload)
{
    std::lock_guard<std::mutex> guard(pushLock_);
    launchNotificationSeen_ = 1;
    if (!pushHandlerReady_)
        heldLaunchPayload_ = payload;
    else
        remoteNotifications_.push_back(payload);
}

void Application::handleRemoteNotification(const std::string& payload)
{
    std::lock_guard<std::mutex> guard(pushLock_);
    remoteNotifications_.push_back(payload);
}

void Application::markLaunchedFromLocalNotification()
{
    std::lock_guard<std::mutex> guard(pushLock_);
    launchNotificationSeen_ = 2;
}

void Application::clearLaunchSource()
{
    std::lock_guard<std::mutex> guard(pushLock_);
    launchNotificationSeen_ = 0;
}

int Application::getLaunchSource() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return launchNotificationSeen_;
}

std::string Application::getHeldLaunchPayload() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return heldLaunchPayload_;
}

std::vector<std::string> Application::getRemoteNotifications() const
{
    std::lock_guard<std::mutex> guard(pushLock_);
    return remoteNotifications_;
}

void Application::createRemoteNotifications()
{
    Device* device = Device::instance();
    if (device == nullptr || !device->hasRemoteNotifications())
        return;
    std::string held;
    {
        std::lock_guard<std::mutex> guard(pushLock_);
        pushHandlerReady_ = true;
        held.swap(heldLaunchPayload_);
    }
    if (!held.empty())
        handleLaunchNotification(held);
}

// ------------------------------------------------------------------ commands, timers, events

bool Application::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "layout") {
        if (params.empty())
            return false;
        changeLayout(params[0], params.size() >= 2 ? params[1] : std::string());
        return true;
    }
    return false;
}

void Application::onTimer(const JTime&) {}

bool Application::onEvent(const Event&)
{
    return false;
}

// ------------------------------------------------------------------ language steps

void Application::reloadLanguage(bool withWaitScreen)
{
    if (withWaitScreen)
        enqueue(&Application::showWaitScreen);
    enqueue(&Application::loadStringTables);
    enqueue(&Application::loadQuotes);
    enqueue(&Application::loadFonts);
    enqueue(&Application::languageStepsDone);
    if (withWaitScreen)
        enqueue(&Application::hideWaitScreen);
}

void Application::showWaitScreen() {}

void Application::loadStringTables()
{
    Localization* localization = getLocalization();
    if (localization == nullptr)
        return;
    std::string code = config_ != nullptr ? config_->getString(cfgkey::options_language) : std::string();
    charset_.clear();
    charset_.addText(kApplicationBaseCharacters);
    std::set<std::string> available = localization->scanLanguages();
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
    if (folder.empty())
        return;
    quoteManager_->loadQuotes(joinPath(folder, kQuotesFileName), &charset_, false);
    quoteManager_->loadMessages(joinPath(folder, kMessagesFileName), &charset_, false);
    // The kit lists names sorted byte-wise, so the extra files apply alike everywhere.
    for (const std::string& name : ofxDirList::listDir(folder)) {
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
    defaultCharset = new uniMapper(charset_.toString());
    Localization* localization = getLocalization();
    if (fontManager_ != nullptr && localization != nullptr)
        fontManager_->applyLanguage(localization->resolveLanguage(localization->getLanguage()), defaultCharset,
                                    {"small"});
}

void Application::languageStepsDone() {}
void Application::hideWaitScreen() {}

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

void Application::createNetworking() {}
void Application::createImageManager()
{
    getImageManager();
}
void Application::setFontManager(std::unique_ptr<FontManager> fonts)
{
    fontManager_ = std::move(fonts);
}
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
    downloads->setChunkSize(0x60000);
    downloads->resume();
}
void Application::loadFeatured() {}
void Application::createLocalization()
{
    if (getLocalization() != nullptr)
        return;
    auto* localization = new Localization(getDataPath(kLocalizationFolder), "EN");
    localization_.store(localization, std::memory_order_release);
    Localization::setInstance(localization);
}
void Application::loadCommodities() {}
void Application::convertSaves() {}
void Application::startNetworking() {}
void Application::createStatistics() {}
void Application::createAchievementsAndCloud() {}
void Application::loadGroupImages()
{
    if (!groupImages_->isLoaded())
        groupImages_->load(getResolutionPath(kGroupImagesFileName, 0));
}
void Application::loadElementImages()
{
    if (!elementImages_->isLoaded())
        elementImages_->load(kElementImagesFileName);
}
void Application::prepareShowcase() {}
void Application::createAutoAction() {}
void Application::createCurrentGame() {}
void Application::createInAppManager() {}
void Application::planLocalNotifications() {}
void Application::loadVideoAds() {}
void Application::startOffersAndPromotions() {}
// The other caches (particle effects) join with their owners.
void Application::purgeCaches()
{
    if (layoutManager_ != nullptr)
        layoutManager_->purgeUnusedLayouts();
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
    music_.update(JTime());
}

// ------------------------------------------------------------------ paths

void Application::setDocumentsRoot(const std::string& path)
{
    documentsRoot_ = applicationStripTrailingSlashes(path);
}

void Application::setDataRoot(const std::string& path)
{
    dataRoot_ = applicationStripTrailingSlashes(path);
}

std::string Application::getDataPath(const std::string& relative) const
{
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\')
        return dataRoot_ + relative;
    return dataRoot_ + "/" + relative;
}

std::string Application::getDocumentsPath(const std::string& relative) const
{
    return joinPath(documentsRoot_, relative);
}

std::string Application::getResolutionPath(const std::string& relative, int resolutionClass) const
{
    std::string path;
    if (imageManager_ != nullptr)
        imageManager_->appendResolutionPath(path, dataRoot_, relative, resolutionClass);
    return path;
}

std::vector<FallbackEntry> Application::getResolutionFolders() const
{
    std::vector<FallbackEntry> folders;
    if (imageManager_ == nullptr)
        return folders;
    for (int level = 0; level < imageManager_->getResolutionCount(); ++level) {
        ImageResolution resolution = imageManager_->getResolution(level);
        folders.push_back(FallbackEntry{resolution.folder, resolution.scale});
    }
    return folders;
}

std::map<std::string, float> Application::getShrinkFactors() const
{
    return imageManager_ != nullptr ? imageManager_->getShrinkFactors() : std::map<std::string, float>();
}

std::string Application::getAspectPath(const std::string& relative) const
{
    return getDataPath(joinPath(kAspectFolder, joinPath(aspectFolder_, relative)));
}

ImageManager* Application::getImageManager()
{
    if (imageManager_ == nullptr)
        imageManager_ = new ImageManager;
    return imageManager_;
}

Commodity* Application::getCommodity(const std::string& name) const
{
    return findStandInCommodity(name);
}

void Application::setQuoteManager(std::unique_ptr<QuoteManager> quotes)
{
    quoteManager_ = std::move(quotes);
}
