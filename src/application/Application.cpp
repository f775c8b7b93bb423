/*
 * Owns the game's managers and passes them frame time, drawing, input and focus changes. The
 * constructor registers the class names used by data files and holds back incoming screens; update
 * runs a reduced frame until set-up is complete, then the full one, which lets those screens in.
 * Input goes to the overlay first, then to the current screen unless an overlay or a screen change
 * blocks it. lostFocus and gotFocus close and open a session in the configuration, and the path
 * methods place relative names below the data or documents root. The destructor tears everything
 * down in dependency order.
 */
#include "ads/AdClasses.h"
#include "ads/FeaturedManager.h"
#include "ads/LootsieImpl.h"
#include "ads/PromoManager.h"
#include "ads/UniverseManager.h"
#include "ads/VideoAdManager.h"
#include "application/Application.h"
#include "application/ApplicationServices.h"

#include "application/ApplicationDetail.h"
#include "application/CheatManager.h"
#include "application/ZembleOrinGame.h"
#include "minigames/MiniGameClasses.h"
#include "modes/ModeClasses.h"

#include "Spine/SpineClasses.h"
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
#include "core/WriteRegistry.h"
#include "graphics/FontManager.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/PostProcess.h"
#include "menus/MenuClasses.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "online/Networking.h"
#include "online/LocalNotificationManager.h"
#include "online/OnlineClasses.h"
#include "online/RemoteNotificationManager.h"
#include "online/CloudManager.h"
#include "online/SaveConverter.h"
#include "shop/Commodity.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusClasses.h"
#include "screens/ScreenClasses.h"
#include "shop/Commodity.h"
#include "shop/CommodityClasses.h"
#include "shop/CommodityManager.h"
#include "shop/ShopClasses.h"
#include "tutorial/TutorialClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "bonus/AutoAction.h"
#include "shop/InAppManager.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "social/AchievementsMng.h"
#include "social/SocialClasses.h"
#include "social/SocialHandlerClasses.h"
#include "social/StatisticsEventListener.h"
#include "social/StatisticsFreeEventListener.h"
#include "social/StatisticsManager.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace {

// Set through setInstance, not by the constructor, so it can be null while an Application exists.
// The object isn't owned through this pointer.
Application* gApplicationInstance = nullptr;

// "/data//" becomes "/data", and "/" becomes empty. getDataPath adds its own slash, so a root of
// "/" still gives "/x" for "x".
std::string applicationStripTrailingSlashes(const std::string& path)
{
    size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

} // namespace

Application::Application()
    : currentTime_(HostClock::wallSeconds()),
      messageBoxes_(std::make_unique<JMessageBoxManager>()), gameFlow_(std::make_unique<GameFlow>()),
      groupImages_(std::make_unique<GroupImagesManager>()), elementImages_(std::make_unique<ElementImagesManager2>())
{
    commodities_ = std::make_unique<CommodityManager>();
    // The class names of the data files.
    registerWidgetClasses();
    registerShopClasses();
    registerBonusClasses();
    registerSpineClasses();
    registerScreenClasses();
    registerSocialClasses();
    registerTutorialClasses();
    registerTutorialConditions();
    registerAdClasses();
    registerMiniGameClasses();
    ApplicationServices::install();
    registerMenuClasses();
    registerOnlineClasses();
    registerSocialHandlerClasses();
    registerModeClasses();
    cheats_ = std::make_unique<CheatManager>();
    // The product object and its own screens and widgets.
    ZembleOrinGame::registerClasses();
    registerLayoutClasses();
    registerEffectorClasses();
    registerTransitionClasses();
    registerConditionClasses();
    registerGameClasses();
    registerCommodityClasses();
    registerModelEventTexts();
    subscribe(kSystemAspectChangedEvent);
    subscribe(kSystemAspectChangingEvent);
    subscribe(kEventInappBuy);
    subscribe(kEventReturnToGameFromReaction);
    // Screens requested by the set-up thread wait until set-up has completed
    // and its queued steps (string tables, fonts) have run.
    layoutSwitcher_.setDelegate(this);
    // Undone by update in the first frame that gets past the set-up check.
    layoutSwitcher_.setIncomingHeld(true);
}

void Application::setInAppManager(std::unique_ptr<InAppManager> manager)
{
    // Takes ownership and destroys a manager set before; null is allowed, as update tests for it.
    inAppManager_ = std::move(manager);
}

Application::~Application()
{
    // The cloud flow's dialog and requests go before the dialogs and the screens.
    cloudManager_.reset();
    // The checker's boxes give their pictures back and its listeners go while
    // the goods, the configuration and the image cache still exist.
    bonusChecker_.reset();
    // The statistics listeners forget the queue before it goes.
    if (StatisticsEventListener* listener = StatisticsEventListener::peek())
        listener->detach(statistics_.get());
    if (StatisticsFreeEventListener* listener = StatisticsFreeEventListener::peek())
        listener->detach(statistics_.get());
    statistics_.reset();
    // Screens go before the fonts, images and texts they show.
    layoutSwitcher_.reset();
    layoutManager_.reset();
    // Cached effects give their sprites back while the image cache exists.
    ParticleEffectLoader::clearCache();
    // Boxes give the backdrop's picture back to the image cache.
    cheats_.reset();
    messageBoxes_.reset();
    // Fonts hold the character set: they go first.
    fontManager_.reset();
    if (defaultCharset != nullptr) {
        defaultCharset->release();
        defaultCharset = nullptr;
    }
    quoteManager_.reset();
    // The exchange empties the member before the object is deleted, so a reader of the member gets
    // null from then on. The static instance is cleared only if it still points to this object.
    if (Localization* localization = localization_.exchange(nullptr)) {
        if (Localization::instance() == localization)
            Localization::setInstance(nullptr);
        delete localization;
    }
    // The dispatcher and the scheduler were given this object's address, so both must drop it
    // before it is gone.
    CommandDispatcher::instance().unregisterHandler("", this);
    scheduler_.cancel(this);
    if (IZembleGame* product = IZembleGame::getCurrent()) {
        // The product shuts down while it is still the current one, and before the game flow, the
        // image cache and the configuration are destroyed.
        product->shutdown();
        IZembleGame::setCurrent(nullptr);
    }
    gameFlow_.reset();
    // The registries give their pictures back before the cache goes.
    elementImages_.reset();
    groupImages_.reset();
    delete imageManager_;
    // The purchases hold packs of the registry and read the configuration.
    inAppManager_.reset();
    autoAction_.reset();
    commodities_.reset();
    // Deleted this late because the members destroyed above, the purchases among them, may still
    // read it.
    delete config_;
    // If another application has been installed meanwhile, its pointer is left alone.
    if (gApplicationInstance == this)
        gApplicationInstance = nullptr;
    // The image loader, joined with the cache above, was the last of the
    // application's threads to ask the services.
    ApplicationServices::remove();
}

Application* Application::instance()
{
    return gApplicationInstance;
}

ImageManager* Application::currentImageManager()
{
    // Null without an application; otherwise the manager is created on the first request.
    return gApplicationInstance != nullptr ? gApplicationInstance->getImageManager() : nullptr;
}

void Application::setInstance(Application* application)
{
    gApplicationInstance = application;
}

// ------------------------------------------------------------------ the frame

void Application::update(JTime frameTime)
{
    // The wall time is sampled once per frame, and the session begin and end stamps use this
    // sample.
    currentTime_ = HostClock::wallSeconds();
    // Once, in the first frame after set-up: from then on no payload is held.
    if (!heldPayloadsDelivered_ && setupComplete_.load(std::memory_order_acquire)) {
        // Marked before the delivery, so that a call back into update from a payload's handler
        // doesn't deliver them a second time.
        heldPayloadsDelivered_ = true;
        deliverHeldPayloads();
    }
    // Screens purged while in use go now, before any tree is walked.
    if (layoutManager_ != nullptr)
        layoutManager_->deleteRetired();
    layoutSwitcher_.update(frameTime);
    overlayRoot_.update(frameTime);
    // While run returns true or set-up isn't complete the frame ends here: the screen switcher and
    // the overlay have moved on, but dialogs, goods, timers, purchases and statistics stand still.
    if (run(setupBudget_) || !setupComplete_.load())
        return;
    layoutSwitcher_.setIncomingHeld(false);
    if (!promotionsRequested_) {
        promotionsRequested_ = true;
        PromoManager::releaseRequests();
    }
    dialogs_.update(frameTime);
    commodities_->update(frameTime);
    scheduler_.update(frameTime);
    if (inAppManager_ != nullptr)
        inAppManager_->update(frameTime);
    if (autoAction_ != nullptr)
        autoAction_->update(frameTime);
    if (networking_)
        networking_->update();
    if (statistics_)
        statistics_->update(frameTime);
    configRefreshTimer_ += frameTime;
    if (config_ != nullptr) {
        // The interval is read from the configuration each frame, so a changed value applies at
        // once. The timer restarts from zero instead of keeping the excess: with an interval of
        // 60, a request at 60.4 seconds drops the 0.4. It restarts without networking too.
        if (configRefreshTimer_.seconds() >= static_cast<double>(config_->getUInt(cfgkey::config_update_time))) {
            if (networking_)
                networking_->requestConfig();
            configRefreshTimer_ = JTime();
        }
        config_->saveIfDirty();
    }
    // Every store's file whose last write failed is written again after its
    // pause; after the documents folder was made again, every store's whole
    // state is.
    WriteRegistry::writeUnsaved(false);
    music_.update(frameTime);
    // Cleared at the end of a full frame, so a gotFocus arriving before that still counts as part
    // of the launch and sends no return event.
    justLaunched_ = false;
    justReturned_ = false;
    playTime_ += static_cast<float>(frameTime.seconds());
    // The rewards platform, last: it may switch to its screen.
    if (LootsieImpl* rewards = LootsieImpl::peek())
        rewards->update();
}

void Application::draw()
{
    // Keeps the processor time at the start of the previous draw and of this one; their difference
    // is the time used in between.
    frameClock_[0] = frameClock_[1];
    frameClock_[1] = applicationdetail::processorTime();
    ofSetColor(255, 255, 255, 255);
    ofPushMatrix();
    PostProcess::instance().begin();
    // Applied between the push and the pop, so the offset and scale don't carry over into the next
    // frame. The overlay is drawn after the screen under the same transform and so lies on top.
    applyScreenTransform();
    ofEnableAlphaBlending();
    layoutSwitcher_.draw();
    overlayRoot_.render();
    PostProcess::instance().end();
    ofPopMatrix();
}

void Application::applyScreenTransform()
{
    // The offset comes before the scale and is therefore in screen pixels, not scaled itself: with
    // offset 100 and scale 2, design x 50 lands at 200.
    const ScreenScaler& scaler = ScreenScaler::instance();
    if (scaler.getOffsetX() != 0 || scaler.getOffsetY() != 0)
        ofTranslate(static_cast<float>(scaler.getOffsetX()), static_cast<float>(scaler.getOffsetY()), 0.0f);
    if (scaler.getFitScale() != 1.0f)
        ofScale(scaler.getFitScale(), scaler.getFitScale(), 1.0f);
}

// Gives the screen that may receive input, or null while the overlay has children or the switcher
// is busy. The input methods call it after the overlay has had the touch, so an overlay opened or
// closed by that touch already counts. The result can also be null when there is no current
// screen.
Layout* Application::screenForTouches()
{
    if (!overlayRoot_.getChildren().empty() || layoutSwitcher_.isBusy())
        return nullptr;
    return getCurrentLayout();
}

// The overlay sees the touch first, but when a screen may receive it too, the screen's answer is
// the one returned.
bool Application::touchDown(const ofPoint& point)
{
    lastTouch_ = point;
    bool taken = overlayRoot_.touchDown(point);
    if (Layout* layout = screenForTouches())
        return layout->touchDown(point);
    return taken;
}

// Passes the move on to both receivers and reports false whatever they answer; touchUp and
// touchCancelled do the same.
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

bool Application::touchHover(const ofPoint& point)
{
    lastTouch_ = point;
    bool taken = overlayRoot_.touchHover(point);
    if (Layout* layout = screenForTouches())
        return layout->touchHover(point);
    return taken;
}

// The argument is a distance, not a position, so lastTouch_ stays as it was. Here both answers
// count: the wheel is taken if either the overlay or the screen took it.
bool Application::scrollWheel(const ofPoint& delta)
{
    bool taken = overlayRoot_.scrollWheel(delta);
    if (Layout* layout = screenForTouches())
        return layout->scrollWheel(delta) || taken;
    return taken;
}

// The multi-touch methods follow the same routing as the single ones but leave lastTouch_
// unchanged.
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
    // The key is dropped during a screen change. Otherwise the current dialog gets it first, and
    // the screen only if there is none.
    if (layoutSwitcher_.getState() != 0)
        return;
    if (Dialog* dialog = dialogs_.currentDialog()) {
        dialog->onBack();
        return;
    }
    Layout* layout = getCurrentLayout();
    if (layout == nullptr)
        return;
    // On the "Planet" screen the key does nothing until the configuration says the intro has been
    // shown.
    if (layout->getLayoutName() == "Planet" && config_ != nullptr && !config_->getBool(cfgkey::showed_intro))
        return;
    layout->backOrTopDialog();
}

void Application::lostFocus()
{
    JMutexLock lock(focusLock_);
    // focusState_ is 2 while leaving and 1 while returning, and goes back to 0 at the end of both
    // methods; a call during either one returns without doing anything.
    if (focusState_ == 1 || focusState_ == 2)
        return;
    // A running transition is completed first, so that the screen told about the lost focus is the
    // one that stays.
    layoutSwitcher_.finishTransition();
    layoutSwitcher_.clearPreload();
    if (Layout* layout = getCurrentLayout())
        layout->lostFocus();
    // A zero step lets the switcher act on the changes above without advancing its time.
    layoutSwitcher_.update(JTime());
    focusState_ = 2;
    purgeCaches();
    stopMusic();
    if (config_ != nullptr) {
        // Written and saved right away, since the process may be ended while in the background;
        // gotFocus measures the absence from this stamp.
        config_->setInt(cfgkey::social_net_session_end, currentTime_);
        config_->save();
        // Lets the next countLaunch open a new session; without this, returning would continue the
        // old number.
        sessionCounted_ = false;
    }
    sendNamedEvent(kEventApplicationClose, EventValue(this));
    planRemindersOnLeaving();
    focusState_ = 0;
    sounds_.stopAll();
    if (statistics_)
        statistics_->close();
}

void Application::gotFocus()
{
    JMutexLock lock(focusLock_);
    if (focusState_ == 1 || focusState_ == 2)
        return;
    if (statistics_)
        statistics_->resume();
    focusState_ = 1;
    countLaunch();
    if (config_ != nullptr) {
        // A clock set back makes the absence negative: it counts as none.
        int64_t absence = HostClock::wallSeconds() - config_->getInt(cfgkey::social_net_session_end);
        if (absence < 0)
            absence = 0;
        // With a timeout of 600, an absence of 601 seconds resets to the main menu and 600 does
        // not. The cast relies on the correction above: a negative absence would become a huge
        // unsigned number and force the reset.
        if (static_cast<uint64_t>(absence) > config_->getUInt(cfgkey::initgame_params_reset_to_main_menu_timeout))
            resetToMainMenu();
        music_.setMusicEnabled(config_->getBool(cfgkey::options_music));
    }
    if (Layout* layout = getCurrentLayout())
        layout->gotFocus();
    justReturned_ = true;
    // The first focus after starting is a launch rather than a return, so listeners hear nothing
    // then.
    if (!justLaunched_)
        sendNamedEvent(kEventApplicationReturn, EventValue(this));
    cancelRemindersOnReturn();
    focusState_ = 0;
    scheduler_.schedule(this, 0, 0.0f);
}

void Application::onMemoryWarning()
{
    // Screens first: what they give back is then free for the image purge.
    if (layoutManager_ != nullptr)
        layoutManager_->purgeUnusedLayouts();
    // Cached effects hold sprites, so clearing them before the image purge lets their pictures go
    // as well.
    ParticleEffectLoader::clearCache();
    if (imageManager_ != nullptr)
        imageManager_->purgeUnused();
    messageBoxes_->deleteFree();
}

void Application::countLaunch()
{
    // Repeated calls within a session change nothing; lostFocus clears the flag. A stored number 4
    // becomes 5, saved at once together with the begin time.
    if (config_ == nullptr || sessionCounted_)
        return;
    config_->setUInt(cfgkey::social_net_session_number, config_->getUInt(cfgkey::social_net_session_number) + 1);
    config_->setInt(cfgkey::social_net_session_begin, currentTime_);
    config_->save();
    sessionCounted_ = true;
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
    // With root "/data", "a/b.png" and "/a/b.png" both give "/data/a/b.png", and an empty name
    // gives the root itself. A leading slash therefore doesn't make the name absolute.
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\')
        return dataRoot_ + relative;
    return dataRoot_ + "/" + relative;
}

std::string Application::getDocumentsPath(const std::string& relative) const
{
    // Without a root the result is an empty string, not a path relative to the working directory,
    // so callers must be ready for an empty path.
    if (documentsRoot_.empty())
        return unsetDocumentsPath(relative);
    return joinPath(documentsRoot_, relative);
}

std::string Application::unsetDocumentsPath(const std::string& relative)
{
    // One set and lock for the whole process, because the method is static and may be called from
    // several threads. insert reports whether the name is new, so each name is logged once, and
    // the log call is made outside the lock.
    static std::mutex mutex;
    static std::set<std::string> refused;
    bool first;
    {
        std::lock_guard<std::mutex> lock(mutex);
        first = refused.insert(relative).second;
    }
    if (first)
        ofLog(OF_LOG_ERROR, "documents: no documents folder is set; \"%s\" is neither read nor written",
              relative.c_str());
    return std::string();
}

std::string Application::getResolutionPath(const std::string& relative, int resolutionClass) const
{
    std::string path;
    // Uses the member, not getImageManager, so asking for a path doesn't create a manager; without
    // one the path stays empty.
    if (imageManager_ != nullptr)
        imageManager_->appendResolutionPath(path, dataRoot_, relative, resolutionClass);
    return path;
}

std::vector<FallbackEntry> Application::getResolutionFolders() const
{
    std::vector<FallbackEntry> folders;
    if (imageManager_ == nullptr)
        return folders;
    // The folders keep the manager's level order, so position 0 in the result is its level 0.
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
    // The result is the data root, then kAspectFolder, then the current aspect folder, then the
    // name; it follows later changes of aspectFolder_ because nothing is stored.
    return getDataPath(joinPath(kAspectFolder, joinPath(aspectFolder_, relative)));
}

ImageManager* Application::getImageManager()
{
    // Created on first use and deleted by the destructor, so callers must not delete it.
    if (imageManager_ == nullptr)
        imageManager_ = new ImageManager;
    return imageManager_;
}

void Application::setQuoteManager(std::unique_ptr<QuoteManager> quotes)
{
    // Takes ownership; quotes set earlier are destroyed here, so pointers to them end with this
    // call.
    quoteManager_ = std::move(quotes);
}
