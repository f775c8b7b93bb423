/*
 * Connects the platform's callbacks to the Application. setup() installs the platform objects and
 * starts a thread that builds the application; while setupThread_ is set, touches are dropped,
 * drawing is skipped and alerts collect in heldAlerts_. update() polls that thread, joins it once
 * complete, replays the alerts and from then on passes on frame times and fades the splash. Push
 * payloads take a separate path through a locked queue, which update() empties one per frame. Many
 * objects owned here are also known elsewhere by raw pointer, so the destructor withdraws those
 * pointers before the owners let go.
 */
#include "application/ZOApp.h"

#include "ads/IOSAdvertisementManager.h"
#include "ads/LootsieImpl.h"

#include "application/Application.h"
#include "bonus/BonusChecker.h"
#include "online/RemoteNotificationPayload.h"
#include "bonus/DailyBonus.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/JMutexLock.h"
#include "core/WriteRegistry.h"
#include "application/ZOAppThread.h"
#include "graphics/ofGraphics.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAlertsHandler.h"
#include "ofxiPhoneAppDelegate.h"
#include "social/Achievement.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"
#include "platform/host/CrashReporter.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/GameCenterManager.h"
#include "platform/ios/IOSAudioSession.h"
#include "platform/ios/IOSAutoSplashView.h"
#include "platform/ios/IOSExternalConfig.h"
#include "platform/ios/IOSSoundFactory.h"
#include "platform/ios/IOSWaitScreen.h"
#include "platform/ios/iOSDevice.h"
#include "resources/ImageManager.h"
#include "social/IOSAchievementsHandler.h"
#include "social/IOSFacebookEvents.h"
#include "graphics/ScreenScaler.h"
#include "utils/ofUtils.h"

#include <climits>
#include <thread>

namespace {

// Seconds with a fraction, for the crash reporter's stamps: 1,500,000 microseconds give 1.5.
double zoAppMediaTime()
{
    return static_cast<double>(HostClock::monotonicMicros()) / 1e6;
}

// Frame times in milliseconds: the monotonic clock, which a move of the wall
// clock (a script's `clock`) leaves alone.
uint64_t zoAppFrameMillis()
{
    // Cuts off the fraction, but the loss does not add up, because update() subtracts stamps cut
    // the same way: 1000.9 and 1017.6 become 1000 and 1017, a frame of 17.
    return HostClock::monotonicMicros() / 1000ULL;
}

IOSAutoSplashView::ScreenFacts zoAppScreenFacts()
{
    DeviceProfile profile = DeviceProfile::current();
    IOSAutoSplashView::ScreenFacts facts;
    facts.idiomAvailable = true;
    facts.idiom = profile.idiom == DeviceProfile::Idiom::Tablet ? 1 : 0;
    facts.scale = profile.scale;
    facts.heightPoints = profile.screenHeight;
    facts.systemVersion = profile.systemVersion;
    facts.statusBarOrientation = ofxiPhoneAppDelegate::orientation() == 1 ? 3 : 1;
    facts.displayLink = true;
    return facts;
}

// Keeps each touch's key and converts only its position, so a finger can still be followed from
// one event to the next.
Application::TouchMap zoAppToDesign(const ofTouchMap& touches)
{
    Application::TouchMap design;
    for (const auto& entry : touches)
        design[entry.first] = ScreenScaler::instance().screenToDesign(ofPoint(entry.second.x, entry.second.y));
    return design;
}

} // namespace

ZOApp::ZOApp() = default;

ZOApp::~ZOApp()
{
    // First, because the set-up thread works on the application, and the alerts it held up still
    // need the objects taken down below.
    finishSetup();
    // The sound loaders are joined before the mixer closes: none may decode or
    // play on a closed device.
    if (application_ != nullptr)
        application_->getSoundManager()->stopAll();
    // Nor does the image loader go on past the program's end.
    if (application_ != nullptr)
        application_->getImageManager()->stopLoader();
    IOSAudioSession::deactivate();
    // From here on no platform alert reaches this object through the listener list.
    ofxiPhoneAlerts.removeListener(this);
    // Clears the device's pointer only if it is still this shell's handler; one installed by
    // somebody else stays.
    if (auto* platform = dynamic_cast<iOSDevice*>(Device::instance()); platform != nullptr && gameNetwork_)
        if (platform->getSocialNetwork() == gameNetwork_.get())
            platform->setSocialNetwork(nullptr);
    gameNetwork_.reset();
    // The host keeps a raw pointer, and splash_ is freed after this body ends.
    if (splash_ && HostOverlay::instance().getSplash() == splash_.get())
        HostOverlay::instance().setSplash(nullptr);
    WaitScreen::setInstance(nullptr);
    // The configuration outlives settingsStore_, which goes with the members, so its pointer is
    // withdrawn here.
    if (application_ != nullptr && application_->getConfig() != nullptr)
        application_->getConfig()->setExternalConfig(nullptr);
    adManager_.reset();
}

void ZOApp::setup()
{
    CrashReporter::instance().start();
    std::string documents = ofxiPhoneGetDocumentsDirectory();
    // A device that is already installed is kept. The code below therefore casts to iOSDevice and
    // skips the platform steps when it is another kind.
    if (Device::instance() == nullptr)
        Device::setInstance(new iOSDevice(documents));
    Device* device = Device::instance();
    CrashReporter::instance().setUserIdentifier(device->getUDID());

    std::string bundle = ofToDataPath(".", true);
    // Cuts a trailing "/." from the path: "/data/." has 7 characters and is resized to 5, "/data".
    // The size test keeps size() - 2 from wrapping on shorter paths.
    if (bundle.size() >= 2 && bundle.compare(bundle.size() - 2, 2, "/.") == 0)
        bundle.resize(bundle.size() - 2);
    splash_ = std::make_unique<IOSAutoSplashView>();
    splash_->load(bundle, zoAppScreenFacts());
    splash_->setBounds(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    splash_->layoutSubviews();
    HostOverlay::instance().setSplash(splash_.get());
    HostOverlay::instance().prepareTextures();

    if (Application::instance() == nullptr)
        Application::setInstance(new Application());
    application_ = Application::instance();
    application_->setDocumentsRoot(documents);
    application_->setDataRoot(ofToDataPath(".", true));
    if (auto* platform = dynamic_cast<iOSDevice*>(device)) {
        gameNetwork_ = std::make_unique<IOSAchievementsHandler>();
        platform->setSocialNetwork(gameNetwork_.get());
    }
    // Touch positions are converted through this scaler, so it needs the window size before the
    // first touch is handled.
    ScreenScaler::instance().setWindowSize(static_cast<unsigned>(ofGetWidth()), static_cast<unsigned>(ofGetHeight()));
    ofEnableAlphaBlending();
    application_->init();
    // The rewards platform starts once the program's folders are known; it
    // reads reached achievements from the records the achievements send.
    LootsieImpl::setAchievementReader([](const EventValue& data, std::string& id, bool& done) {
        const Achievement* achievement = data.object<Achievement>();
        if (achievement == nullptr)
            return false;
        id = achievement->id;
        done = achievement->done;
        return true;
    });
    LootsieImpl::instance().start();
    if (auto* platform = dynamic_cast<iOSDevice*>(device)) {
        // The support mail's save archive: text mode, secret keys left out.
        Application* app = application_;
        // Captures the application pointer by value and not `this`, so the callback does not
        // depend on the shell's life.
        platform->setSupportArchiveSource([app] {
            size_t count = 0;
            std::unique_ptr<unsigned char[]> bytes = app->zipSaveFolder(&count, true);
            // The length is passed along because archive bytes can contain zeros, at which a plain
            // C string would end. A null result becomes an empty string.
            return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), count) : std::string();
        });
    }
    settingsStore_ = std::make_unique<IOSExternalConfig>(documents);
    if (application_->getConfig() != nullptr)
        application_->getConfig()->setExternalConfig(settingsStore_.get());
    ofxiPhoneAlerts.addListener(this);
    // Without an audio device the game goes on silent.
    SoundFactory::setInstance(new IOSSoundFactory);
    IOSAudioSession::activate(DeviceProfile::current().model);
    // The ad networks wait for the first configuration request's end.
    adManager_ = std::make_unique<IOSAdvertisementManager>();
    IOSAdvertisementManager::install(adManager_.get());
    WaitScreen::setInstance(new IOSWaitScreen);
    lastFrameTime_ = zoAppFrameMillis();
    // The app-event listener subscribes before the set-up thread sends its
    // first event: the event bus is used by one thread at a time.
    if (!facebookEvents_)
        facebookEvents_ = std::make_unique<IOSFacebookEvents>();
    // Until set-up completes the main thread leaves the application alone:
    // work for it that other threads hand over waits in the queue.
    MainThreadQueue::instance().hold();
    setupThread_ = std::make_unique<ZOAppThread>(application_);
    setupThread_->start();
    // Has to follow start(), since a thread has no id before it runs.
    MainThreadQueue::instance().exemptFromHold(setupThread_->id());
}

bool ZOApp::isSetupRunning() const
{
    // True until the thread has been joined and dropped, not just until its work is done: a
    // complete thread still counts as running until update() or finishSetup() ends it.
    return setupThread_ != nullptr;
}

void ZOApp::finishSetup()
{
    // The order matters: this clears setupThread_ and with it the hold, so the alerts are
    // delivered to an application that no other thread is building.
    endSetupThread();
    deliverHeldAlerts();
}

void ZOApp::endSetupThread()
{
    if (!setupThread_)
        return;
    // Blocks until the thread ends. From update() that is short, as the thread has already
    // reported completion; from finishSetup() it can last for the rest of set-up.
    setupThread_->join();
    setupThread_.reset();
    // What other threads handed over meanwhile reaches the application from
    // the next drain on, in the order it came.
    MainThreadQueue::instance().release();
}

void ZOApp::update()
{
    // One payload per frame, handed over outside the lock.
    std::string payload;
    bool havePayload = false;
    {
        // Held only while the payload is moved out, so a thread in queueRemoteNotification() does
        // not wait for the application's handling.
        JMutexLock lock(payloadLock_);
        if (!payloads_.empty()) {
            payload = std::move(payloads_.front());
            payloads_.pop_front();
            havePayload = true;
        }
    }
    // Stands before the set-up test, so payloads reach the application even while the thread runs.
    if (havePayload && application_ != nullptr)
        application_->handleRemoteNotification(payload);

    if (setupThread_) {
        // Polls instead of waiting, which keeps the main thread's frames going during set-up.
        if (!setupThread_->isComplete())
            return;
        endSetupThread();
        // The first frame after set-up starts the clock afresh: the set-up
        // time is no frame time (animations would jump by all of it).
        lastFrameTime_ = zoAppFrameMillis();
    }
    // Before the frame's update, so the application hears of focus changes and links first. With
    // nothing held this does nothing.
    deliverHeldAlerts();
    if (application_ == nullptr)
        return;

    uint64_t now = zoAppFrameMillis();
    application_->update(JTime::fromMilliseconds(static_cast<double>(now - lastFrameTime_)));
    lastFrameTime_ = now;

    // The fade starts once the application's queue of set-up steps is empty and goes by frames,
    // not by time: from alpha 1 it takes about ten frames.
    if (splash_ && application_->isSetupQueueEmpty()) {
        float alpha = splash_->getAlpha() - 0.1f;
        if (alpha > 0.0f) {
            splash_->setAlpha(alpha);
        } else {
            // The host lets go of the pointer before the splash is freed.
            HostOverlay::instance().setSplash(nullptr);
            splash_.reset();
        }
    }
}

void ZOApp::draw()
{
    // While set-up builds the screens only the splash shows (the host draws
    // it over the cleared frame).
    if (application_ != nullptr && !setupThread_)
        application_->draw();
}

void ZOApp::deliverHeldAlerts()
{
    std::vector<HeldAlert> held;
    // Swapping empties the member first, so each alert is delivered once and the loop runs over a
    // list that no handler can change.
    held.swap(heldAlerts_);
    for (const HeldAlert& alert : held) {
        switch (alert.kind) {
        case HeldAlert::Kind::LostFocus: doLostFocus(); break;
        case HeldAlert::Kind::GotFocus: doGotFocus(); break;
        case HeldAlert::Kind::MemoryWarning: doMemoryWarning(); break;
        case HeldAlert::Kind::DeviceToken: doDeviceToken(alert.text); break;
        case HeldAlert::Kind::OpenedURL: doLaunchedWithURL(alert.text, alert.source); break;
        }
    }
}

bool ZOApp::holdDuringSetup(HeldAlert::Kind kind, const std::string& text, const std::string& source)
{
    // The thread pointer itself is the switch. heldAlerts_ has no lock, unlike payloads_, so
    // alerts must arrive on the thread that runs update(). Repeated alerts are not merged: losing
    // and regaining focus during set-up replays both.
    if (!setupThread_)
        return false;
    heldAlerts_.push_back(HeldAlert{kind, text, source});
    return true;
}

// The pattern of the alert entry points: hold the alert during set-up, otherwise run the matching
// do... method, which does not test for set-up itself.
void ZOApp::lostFocus()
{
    if (!holdDuringSetup(HeldAlert::Kind::LostFocus))
        doLostFocus();
}

void ZOApp::gotFocus()
{
    if (!holdDuringSetup(HeldAlert::Kind::GotFocus))
        doGotFocus();
}

void ZOApp::memoryWarning()
{
    if (!holdDuringSetup(HeldAlert::Kind::MemoryWarning))
        doMemoryWarning();
}

void ZOApp::deviceTokenReceived(const std::string& token)
{
    if (!holdDuringSetup(HeldAlert::Kind::DeviceToken, token))
        doDeviceToken(token);
}

void ZOApp::doLostFocus()
{
    double entry = zoAppMediaTime();
    // Written again at the end with both times. A report showing only "12.500000" stopped inside
    // this method; "12.500000: 12.750000" means it ran through.
    CrashReporter::instance().setKeyValue("lostFocus", ofVAArgsToString("%f", entry));
    if (application_ != nullptr)
        application_->lostFocus();
    scheduleDailyBonusReminders();
    // Last: every store whose last write failed (the game's, the device's, the
    // queues) writes its file now, nothing waits for a pause.
    WriteRegistry::writeUnsaved(true);
    CrashReporter::instance().setKeyValue("lostFocus", ofVAArgsToString("%f: %f", entry, zoAppMediaTime()));
}

void ZOApp::scheduleDailyBonusReminders()
{
    Config* config = application_ != nullptr ? application_->getConfig() : nullptr;
    Device* device = Device::instance();
    if (config == nullptr || device == nullptr || !config->getBool(cfgkey::options_notifications))
        return;
    // A daily box queued or shown means a bonus is due now (nothing to remind
    // of), and a check could draw a new plan under it.
    BonusChecker* checker = BonusChecker::instance();
    if (checker != nullptr && checker->isDailyBonusBoxOpen())
        return;
    const int day = checkDailyBonus();
    // Read after the check, because the check may draw a new plan.
    const int64_t next = static_cast<int64_t>(config->getUInt("db_next"));
    const int64_t now = HostClock::wallSeconds();
    // Besides skipping a bonus already due, this keeps the delay above zero for the unsigned casts
    // below.
    if (next <= now)
        return;
    const int64_t delay = next - now;
    // Summed in 64 bits, so the later reminder's delay is tested before it could wrap in an
    // unsigned.
    if (delay + static_cast<int64_t>(kDailyBonusSpacing) > static_cast<int64_t>(UINT_MAX))
        return;
    // The pair shares one number with opposite signs: day 2 gives 3 at the bonus time and -3 one
    // spacing later. Adding 1 keeps the two apart for day 0 as well.
    device->scheduleBadgeNotification(day + 1, static_cast<unsigned>(delay));
    device->scheduleBadgeNotification(-(day + 1), static_cast<unsigned>(delay + kDailyBonusSpacing));
}

void ZOApp::doGotFocus()
{
    double entry = zoAppMediaTime();
    CrashReporter::instance().setKeyValue("gotFocus", ofVAArgsToString("%f", entry));
    GameCenterManager::sharedGameCenterManager().authenticateLocalPlayer();
    if (application_ != nullptr)
        application_->gotFocus();
    if (adManager_ != nullptr)
        adManager_->resume();
    // The player is back, so the reminders set on losing focus are no longer wanted.
    if (Device* device = Device::instance())
        device->cancelLocalNotifications();
    if (auto* platform = dynamic_cast<iOSDevice*>(Device::instance()))
        platform->gotFocus();
    CrashReporter::instance().setKeyValue("gotFocus", ofVAArgsToString("%f: %f", entry, zoAppMediaTime()));
}

void ZOApp::doMemoryWarning()
{
    // A yield is only a hint to the scheduler: other threads get a chance to run first, but
    // nothing here may rely on their having finished.
    for (int i = 0; i < 5; ++i)
        std::this_thread::yield();
    if (application_ != nullptr)
        application_->onMemoryWarning();
}

void ZOApp::doDeviceToken(const std::string& token)
{
    // Stored before the event goes out, so a listener that reads the configuration finds the new
    // token. The event is sent even without a configuration.
    if (application_ != nullptr && application_->getConfig() != nullptr)
        application_->getConfig()->setString(cfgkey::social_net_PushToken, token);
    sendNamedEvent(kEventRemoteNotificationTokenChanged, EventValue(this), EventValue("on"));
}

void ZOApp::launchedWithURL(const std::string& url, const std::string& sourceApp)
{
    if (!holdDuringSetup(HeldAlert::Kind::OpenedURL, url, sourceApp))
        doLaunchedWithURL(url, sourceApp);
}

void ZOApp::doLaunchedWithURL(const std::string& url, const std::string& sourceApp)
{
    if (auto* platform = dynamic_cast<iOSDevice*>(Device::instance()))
        platform->launchedWithURL(url, sourceApp);
}

void ZOApp::launchNotification(const std::string& payload)
{
    // Not held back: the application gets the launch payload even during set-up, and without an
    // application it is dropped.
    if (application_ != nullptr)
        application_->handleLaunchNotification(payload);
}

void ZOApp::queueRemoteNotification(const std::string& payload)
{
    // Done before taking the lock, to keep the locked part short. A payload that normalizes to
    // nothing is not queued.
    std::string normalized = normalizeRemoteNotificationPayload(payload);
    if (normalized.empty())
        return;
    JMutexLock lock(payloadLock_);
    payloads_.push_back(std::move(normalized));
}

void ZOApp::touchDown(ofTouchEventArgs& touch)
{
    if (setupThread_)
        return;
    ofPoint p = ScreenScaler::instance().screenToDesign(ofPoint(touch.x, touch.y));
    // Logged in design units, the same position the application receives. Of the single-touch
    // events only down (1) and up (2) are logged, which keeps moves from filling the log.
    logger_.logTouch(1, p);
    if (application_ != nullptr)
        application_->touchDown(p);
}

void ZOApp::touchMoved(ofTouchEventArgs& touch)
{
    if (setupThread_)
        return;
    ofPoint p = ScreenScaler::instance().screenToDesign(ofPoint(touch.x, touch.y));
    if (application_ != nullptr)
        application_->touchMoved(p);
}

void ZOApp::touchUp(ofTouchEventArgs& touch)
{
    if (setupThread_)
        return;
    ofPoint p = ScreenScaler::instance().screenToDesign(ofPoint(touch.x, touch.y));
    logger_.logTouch(2, p);
    if (application_ != nullptr)
        application_->touchUp(p);
}

void ZOApp::touchCancelled(ofTouchEventArgs& touch)
{
    if (setupThread_)
        return;
    ofPoint p = ScreenScaler::instance().screenToDesign(ofPoint(touch.x, touch.y));
    if (application_ != nullptr)
        application_->touchCancelled(p);
}

bool ZOApp::toDesign(const ofTouchMap& touches, int kind, std::map<int, ofPoint>& design)
{
    // Touches on the splash, while set-up runs, go nowhere.
    if (touches.empty() || application_ == nullptr || setupThread_)
        return false;
    design = zoAppToDesign(touches);
    for (const auto& entry : design)
        logger_.logTouch(kind, entry.second);
    return true;
}

void ZOApp::multiTouchDown(ofTouchMap& touches)
{
    Application::TouchMap design;
    // The multi-touch methods log down, moved, up and cancelled as 0, 1, 2 and 3.
    if (toDesign(touches, 0, design))
        application_->multiTouchDown(design);
}

void ZOApp::multiTouchMoved(ofTouchMap& touches)
{
    Application::TouchMap design;
    if (toDesign(touches, 1, design))
        application_->multiTouchMoved(design);
}

void ZOApp::multiTouchUp(ofTouchMap& touches)
{
    Application::TouchMap design;
    if (toDesign(touches, 2, design))
        application_->multiTouchUp(design);
}

void ZOApp::multiTouchCancelled(ofTouchMap& touches)
{
    Application::TouchMap design;
    if (toDesign(touches, 3, design))
        application_->multiTouchCancelled(design);
}
