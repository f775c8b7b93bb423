/*
 * Carries the application from launch to termination and passes platform events on to
 * ofxiPhoneAlerts. A launch needs the kit's window to be set up already; it opens the host window,
 * loads the GL view into it, sets the data path and then runs the application's setup. Frames do
 * not start there: becoming active turns the animation flag on, and resigning or terminating turns
 * it off. The orientation is cached outside the object, so it can be asked for without a delegate.
 */
#include "ofxiPhoneAppDelegate.h"

#include "core/ServiceHooks.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAlertsHandler.h"
#include "platform/host/AppOrientation.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostWindow.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <atomic>
#include <cstdio>

namespace {

ofxiPhoneAppDelegate* gAppDelegate = nullptr;
// -1 means not computed yet; 0 and 1 are both real orientations.
std::atomic<int> gAppOrientation{-1};

} // namespace

ofxiPhoneAppDelegate::ofxiPhoneAppDelegate(const std::string& bundleFolder, bool visibleWindow)
    : bundleFolder_(bundleFolder), visibleWindow_(visibleWindow)
{
    // The first delegate made stays the registered one; a later one leaves the pointer alone, and
    // its destructor does too.
    if (gAppDelegate == nullptr)
        gAppDelegate = this;
}

ofxiPhoneAppDelegate::~ofxiPhoneAppDelegate()
{
    // The view was loaded on the window, so it goes first. Default destruction would run the other
    // way round, because window_ is the later member.
    glViewController_.reset();
    window_.reset();
    if (gAppDelegate == this)
        gAppDelegate = nullptr;
}

ofxiPhoneAppDelegate* ofxiPhoneAppDelegate::instance()
{
    return gAppDelegate;
}

int ofxiPhoneAppDelegate::orientation()
{
    int cached = gAppOrientation.load();
    if (cached >= 0)
        return cached;
    std::shared_ptr<const BundleInfo> bundle = BundleInfo::main();
    int value = bundle ? applicationOrientation(*bundle, DeviceProfile::current()) : 1;
    gAppOrientation.store(value);
    return value;
}

void ofxiPhoneAppDelegate::resetOrientation()
{
    gAppOrientation.store(-1);
}

bool ofxiPhoneAppDelegate::didFinishLaunchingWithOptions(const std::string& remotePayload, bool localNotification,
                                                         std::string& error)
{
    if (!applicationDidFinishLaunching(error))
        return false;
    // This host cannot register for remote notifications.
    didFailToRegisterForRemoteNotifications("remote notifications are not available on this host");
    // Reached only after a successful launch. A payload and a local notification can both be
    // reported; the launch source is cleared only when there is neither.
    if (ServiceHooks* hooks = ServiceHooks::instance()) {
        if (localNotification)
            hooks->markLaunchedFromLocalNotification();
        if (!remotePayload.empty())
            hooks->handleLaunchNotification(remotePayload);
        else if (!localNotification)
            hooks->clearLaunchSource();
    }
    return true;
}

bool ofxiPhoneAppDelegate::applicationDidFinishLaunching(std::string& error)
{
    ofLog(OF_LOG_VERBOSE, "%s", "applicationDidFinishLaunching() start");
    ofAppiPhoneWindow* ofWindow = ofxiPhoneGetOFWindow();
    if (ofWindow == nullptr) {
        error = "no window was set up";
        return false;
    }
    ofPoint size = ofWindow->getScreenSize();
    window_ = std::make_unique<HostWindow>();
    // The order matters: open() is tried only once video is initialised, and either failure ends
    // the launch.
    if (!HostWindow::initVideo(error) ||
        !window_->open(static_cast<int>(size.x), static_cast<int>(size.y), visibleWindow_, error))
        return false;
    glViewController_ = std::make_unique<EAGLViewController>();
    if (!glViewController_->loadView(*window_, bundleFolder_, ofWindow->getRetinaScale())) {
        error = "no OpenGL ES context can be made";
        glViewController_.reset();
        return false;
    }
    ofDisableTextureEdgeHack();
    float scale = ofWindow->getRetinaScale();
    // The layout is in points, the screen size in pixels: 2048 x 1536 at scale 2 is laid out as
    // 1024 x 768.
    getGLView()->layoutSubviews(size.x / scale, size.y / scale);
    std::string root = bundleFolder_ + "/";
    ofLog(OF_LOG_VERBOSE, "setting data path root to %s", root.c_str());
    ofSetDataPathRoot(root);
    animating_ = false;
    displayLinkSupported_ = false;
    animationFrameInterval_ = 1;
    if (ofBaseApp* app = ofGetAppPtr())
        app->setup();
    // Read after setup(), so a background colour chosen there already shows in this first clear.
    float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void ofxiPhoneAppDelegate::applicationDidBecomeActive()
{
    startAnimation();
    ofxiPhoneAlerts.gotFocus();
}

void ofxiPhoneAppDelegate::applicationWillResignActive()
{
    stopAnimation();
    ofxiPhoneAlerts.lostFocus();
}

void ofxiPhoneAppDelegate::applicationWillTerminate()
{
    stopAnimation();
}

void ofxiPhoneAppDelegate::applicationDidReceiveMemoryWarning()
{
    ofxiPhoneAlerts.memoryWarning();
}

bool ofxiPhoneAppDelegate::openURL(const std::string& url, const std::string& sourceApp)
{
    // Stored before the alert goes out, so a listener can already read openedUrl() and
    // openedSourceApp().
    openedUrl_ = url;
    openedSourceApp_ = sourceApp;
    ofxiPhoneAlerts.launchedWithURL(url, sourceApp);
    return true;
}

bool ofxiPhoneAppDelegate::handleOpenURL(const std::string& url)
{
    return openURL(url, "");
}

void ofxiPhoneAppDelegate::didReceiveRemoteNotification(const std::string& payloadJson)
{
    if (!payloadJson.empty())
        ofxiPhoneAlerts.queueRemoteNotification(payloadJson);
}

void ofxiPhoneAppDelegate::didRegisterForRemoteNotifications(const std::vector<uint8_t>& token)
{
    std::string text;
    char digits[3];
    // Two lower-case hex digits a byte, zero padded: the bytes 10 and 255 become "0aff".
    for (uint8_t byte : token) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    ofxiPhoneAlerts.deviceTokenReceived(text);
}

void ofxiPhoneAppDelegate::didFailToRegisterForRemoteNotifications(const std::string& error)
{
    HostLog::write("%s: %s", "-[ofxiPhoneAppDelegate application:didFailToRegisterForRemoteNotificationsWithError:]",
                   error.c_str());
    // Listeners learn of the failure as an empty token.
    ofxiPhoneAlerts.deviceTokenReceived("");
}

void ofxiPhoneAppDelegate::startAnimation()
{
    if (animating_)
        return;
    ofLog(OF_LOG_VERBOSE, "CADisplayLink not supported, running with interval: %i",
          static_cast<int>(animationFrameInterval_));
    animating_ = true;
}

void ofxiPhoneAppDelegate::stopAnimation()
{
    animating_ = false;
}

void ofxiPhoneAppDelegate::setAnimationFrameInterval(int64_t interval)
{
    // An interval below 1 is ignored and the previous one stays.
    if (interval < 1)
        return;
    animationFrameInterval_ = interval;
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

void ofxiPhoneAppDelegate::setFrameRate(float rate)
{
    ofLog(OF_LOG_VERBOSE, "setFrameRate %.3f using NSTimer", static_cast<double>(rate));
    // The interval counts sixtieths of a second, rounded down: rate 30 gives 2, and so does 25. A
    // positive rate does not start a stopped animation, while zero or less stops a running one.
    if (rate > 0.0f)
        setAnimationFrameInterval(static_cast<int64_t>(60.0f / rate));
    else
        stopAnimation();
}

void ofxiPhoneAppDelegate::timerLoop()
{
    if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
        window->timerLoop();
}
