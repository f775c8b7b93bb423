/*
 * Runs the application in its one window. ofSetupOpenGL makes the window, ofRunApp stores the
 * application, seeds rand and stays in the host loop until it ends, and each timerLoop updates,
 * draws and times one frame. The window and the application sit in two file-level pointers that
 * the free functions read. ofSetupOpenGL has to come before ofRunApp, which answers 1 when there
 * is no window.
 */
#include "ofAppiPhoneWindow.h"

#include "EAGLView.h"
#include "graphics/ofFreeImage.h"
#include "graphics/ofGraphics.h"
#include "ofxiPhoneAppDelegate.h"
#include "platform/host/AppOrientation.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOverlay.h"
#include "utils/ofUtils.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

namespace {

ofAppiPhoneWindow* gOfWindow = nullptr;
// ofExitCallback deletes this application, so it must have been made with new.
ofBaseApp* gOfApp = nullptr;

} // namespace

ofAppiPhoneWindow::ofAppiPhoneWindow()
{
    ofLog(OF_LOG_VERBOSE, "%s", "ofAppiPhoneWindow::ofAppiPhoneWindow()");
    if (gOfWindow == nullptr)
        gOfWindow = this;
    else
        ofLog(OF_LOG_ERROR, "%s", "Instanciating ofAppiPhoneWindow more than once! how come?");
}

ofAppiPhoneWindow::~ofAppiPhoneWindow()
{
    // Only the registered window clears the pointer, so deleting a surplus one leaves the first in
    // place.
    if (gOfWindow == this)
        gOfWindow = nullptr;
}

ofAppiPhoneWindow* ofAppiPhoneWindow::getInstance()
{
    return gOfWindow;
}

void ofAppiPhoneWindow::setupOpenGL(int, int, int screenMode)
{
    ofLog(OF_LOG_VERBOSE, "%s", "ofAppiPhoneWindow::setupOpenGL()");
    windowMode_ = screenMode;
}

void ofAppiPhoneWindow::initializeWindow()
{
    ofLog(OF_LOG_VERBOSE, "%s", "ofAppiPhoneWindow::initializeWindow()");
}

void ofAppiPhoneWindow::runAppViaInfiniteLoop(ofBaseApp*)
{
    ofLog(OF_LOG_VERBOSE, "%s", "ofAppiPhoneWindow::runAppViaInfiniteLoop()");
    HostLoop::instance().run();
}

ofPoint ofAppiPhoneWindow::getWindowPosition()
{
    // -1000000 marks a position not yet asked for; the first call turns it into the origin.
    if (windowPosition_.x == -1000000.0f)
        windowPosition_.set(0.0f, 0.0f, 0.0f);
    return windowPosition_;
}

ofPoint ofAppiPhoneWindow::getWindowSize()
{
    return getScreenSize();
}

ofPoint ofAppiPhoneWindow::getScreenSize()
{
    // The size is worked out once, for the orientation at that moment, and kept until resetCaches.
    // A 320 by 480 profile at scale 2 gives 960 by 640 when the orientation is 1 and 640 by 960
    // otherwise, whichever side the profile lists first.
    if (screenSize_.x == -1000000.0f) {
        DeviceProfile profile = DeviceProfile::current();
        float scale = getRetinaScale();
        float w = profile.screenWidth * scale;
        float h = profile.screenHeight * scale;
        float big = std::max(w, h);
        float small = std::min(w, h);
        if (ofxiPhoneAppDelegate::orientation() == 1)
            screenSize_.set(big, small, 0.0f);
        else
            screenSize_.set(small, big, 0.0f);
    }
    return screenSize_;
}

float ofAppiPhoneWindow::getRetinaScale()
{
    if (retinaScale_ > 0.0f)
        return retinaScale_;
    DeviceProfile profile = DeviceProfile::current();
    // The fallback to 1 keeps the result above 0, which the test at the top needs to recognise a
    // cached scale.
    float value = profile.scale > 0.0f ? profile.scale : 1.0f;
    if (value > 1.0f && profile.model == "iPod4,1")
        value = 1.0f;
    retinaScale_ = value;
    return retinaScale_;
}

void ofAppiPhoneWindow::resetCaches()
{
    screenSize_.set(-1000000.0f, -1000000.0f, 0.0f);
    retinaScale_ = -1000000.0f;
}

void ofAppiPhoneWindow::setFrameRate(float rate)
{
    if (ofxiPhoneAppDelegate* delegate = ofxiPhoneAppDelegate::instance())
        delegate->setFrameRate(rate);
}

void ofAppiPhoneWindow::setFullscreen(bool fullscreen)
{
    windowMode_ = fullscreen ? 1 : 0;
}

void ofAppiPhoneWindow::toggleFullscreen()
{
    setFullscreen(windowMode_ != 1);
}

void ofAppiPhoneWindow::timerLoop()
{
    if (gOfApp != nullptr)
        gOfApp->update();
    drawFrame();
    timeNow_ = ofGetElapsedTimef();
    double diff = timeNow_ - timeThen_;
    // Two frames with the same clock reading would otherwise divide by zero; such a frame leaves
    // both rates as they were.
    if (diff > 0.0) {
        frameRate_ = 1.0 / diff;
        // Each frame moves the smoothed rate a tenth of the way to the new one: 60 followed by a
        // frame at 30 gives 54 + 3 = 57. It starts at 0, so it needs a number of frames to climb
        // to the real rate.
        smoothedFrameRate_ = static_cast<float>(smoothedFrameRate_ * 0.9 + frameRate_ * 0.1);
    }
    timeThen_ = timeNow_;
    ++frameCount_;
}

void ofAppiPhoneWindow::drawFrame()
{
    ofxiPhoneAppDelegate* delegate = ofxiPhoneAppDelegate::instance();
    EAGLView* view = delegate != nullptr ? delegate->getGLView() : nullptr;
    // The lock is taken before startRender touches the context and held until the frame is
    // presented or finished, so any early return added below must also unlock.
    if (delegate != nullptr)
        delegate->lockGL();
    if (view != nullptr)
        view->startRender();
    int w = ofGetWidth();
    int h = ofGetHeight();
    // A frame nobody sees still runs every draw step (widgets settle their
    // texts and layouts there) but into a single pixel, which the renderer
    // fills at almost no cost; so does the game's part of a frame that a
    // host view hides whole (a movie).
    const bool gameHidden = HostOverlay::instance().coversWindow();
    const bool drawGame = drawing_ && !gameHidden;
    glViewport(0, 0, drawGame ? w : 1, drawGame ? h : 1);
    // glClear ignores the viewport and would fill the whole buffer, so a single-pixel frame skips
    // it.
    if (drawGame && ofbClearBg()) {
        float* bg = ofBgColorPtr();
        glClearColor(bg[0], bg[1], bg[2], bg[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (setupScreen_)
        ofSetupScreen(w, h);
    if (gOfApp != nullptr)
        gOfApp->draw();
    // The host view that hides the game is itself shown, so the viewport goes back to full size
    // for it. With drawing_ off it stays at one pixel.
    if (drawing_ && gameHidden)
        glViewport(0, 0, w, h);
    // The host's own views over the game.
    ofSetupScreen(w, h);
    HostOverlay::instance().draw(w, h);
    // The hook runs after the overlay and still under the lock, so what it reads includes the
    // host's views.
    if (beforePresent_)
        beforePresent_();
    // Every frame ends finished: a presented one by the swap, one drawn into a
    // single pixel here, so the driver frees what the frame's commands hold.
    if (view != nullptr && drawing_)
        view->finishRender();
    else if (view != nullptr)
        view->finishUnshown();
    if (delegate != nullptr)
        delegate->unlockGL();
}

void ofSetupOpenGL(int width, int height, int screenMode)
{
    ofAppiPhoneWindow* window = new ofAppiPhoneWindow();
    // The constructor registers a window only when there is none. On a repeated call the new one
    // is deleted and the first takes the screen mode.
    if (ofAppiPhoneWindow::getInstance() != window) {
        delete window;
        window = ofAppiPhoneWindow::getInstance();
    }
    window->setupOpenGL(width, height, screenMode);
}

int ofRunApp(ofBaseApp* app)
{
    gOfApp = app;
    ofAppiPhoneWindow* window = ofAppiPhoneWindow::getInstance();
    if (window == nullptr)
        return 1;
    window->initializeWindow();
    const HostOptions& options = HostLoop::instance().options();
    // A given seed makes the rand sequence repeatable; otherwise the time and process id are mixed
    // so that runs differ.
    if (options.seedGiven) {
        std::srand(options.seed);
    } else {
        struct timeval now;
        gettimeofday(&now, nullptr);
        std::srand(static_cast<unsigned>(now.tv_sec ^ now.tv_usec ^ getpid()));
    }
    // Elapsed time restarts right before the loop, so set-up time does not count in the first
    // frame.
    ofResetElapsedTimeCounter();
    window->runAppViaInfiniteLoop(app);
    // The loop has ended in order (the set-up thread joined): the exit hook may
    // now delete the application.
    ofExitCallback();
    return HostLoop::instance().exitCode();
}

ofBaseApp* ofGetAppPtr()
{
    return gOfApp;
}

void ofSetAppPtr(ofBaseApp* app)
{
    gOfApp = app;
}

int ofGetWidth()
{
    ofAppiPhoneWindow* window = ofAppiPhoneWindow::getInstance();
    return window != nullptr ? static_cast<int>(window->getScreenSize().x) : 0;
}

int ofGetHeight()
{
    ofAppiPhoneWindow* window = ofAppiPhoneWindow::getInstance();
    return window != nullptr ? static_cast<int>(window->getScreenSize().y) : 0;
}

ofAppiPhoneWindow* ofxiPhoneGetOFWindow()
{
    return ofAppiPhoneWindow::getInstance();
}

void ofExitCallback()
{
    ofBaseApp* app = gOfApp;
    // Cleared before exit() runs, so ofGetAppPtr already answers null there and a second call
    // cannot delete the application twice.
    gOfApp = nullptr;
    if (app != nullptr) {
        app->exit();
        delete app;
    }
    // Comes last, once the application's exit and destructor are done, and runs even when there
    // was no application.
    ofCloseFreeImage();
}
