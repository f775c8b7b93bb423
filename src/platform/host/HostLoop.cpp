#include "platform/host/HostLoop.h"
#include "platform/host/HostServices.h"
#include "platform/host/HostTools.h"

#include "EAGLView.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneAppDelegate.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostQuitRequest.h"
#include "platform/host/HostWebView.h"
#include "platform/host/HostWindow.h"
#include "platform/host/HostXWindow.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/IOSAutoSplashView.h"
#include "resources/ofxHttpUtils.h"

#include <GLES/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const uint64_t kHostFramePeriodMicros = 1000000 / 60;
const int64_t kHostMouseKey = -1;
// One notch of the mouse wheel, in design units.
const float kWheelNotchDesignUnits = 40.0f;
const int64_t kHostScriptKey = -2;
// The mirrored finger of a right-button drag.
const int64_t kHostMirrorKey = -3;

// Names the driver and the GL version before anything else is logged.
void hostLoopAnnounce()
{
    std::string error;
    std::string version = "unknown";
    if (HostWindow::initVideo(error)) {
        // The probe lives as long as the program: the driver drops what a
        // destroyed surface held without freeing it.
        static HostWindow* probe = new HostWindow();
        if (probe->open(1, 1, false, error)) {
            SDL_GLContext context = probe->createContext(1, 1);
            if (context != nullptr) {
                probe->setMainContext(context);
                const GLubyte* text = glGetString(GL_VERSION);
                if (text != nullptr)
                    version = reinterpret_cast<const char*>(text);
            }
        }
    }
    std::fprintf(stderr, "zemble-orin: video driver %s, GL %s\n", HostWindow::videoDriver().c_str(), version.c_str());
    std::fflush(stderr);
}

} // namespace

HostLoop& HostLoop::instance()
{
    static HostLoop loop;
    return loop;
}

void HostLoop::run()
{
    MainThreadQueue::instance().bindToCurrentThread();
    hostLoopAnnounce();
    delegate_ = std::make_unique<ofxiPhoneAppDelegate>(options_.bundle, !options_.headless);
    std::string error;
    if (!delegate_->didFinishLaunchingWithOptions(options_.launchPush, false, error)) {
        std::fprintf(stderr, "zemble-orin: cannot start: %s\n", error.c_str());
        exitCode_ = 1;
        MainThreadQueue::instance().close();
        if (automation_ != nullptr)
            automation_->finishSetup();
        delegate_.reset();
        return;
    }
    if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
        window->setBeforePresent([this] { beforePresent(); });
    const bool haveScript = automation_ != nullptr && automation_->hasScript();
    becomeActive();

    uint64_t deadline = HostClock::monotonicMicros();
    long steps = 0;
    while (!quitRequested_) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            handleEvent(event);
        if (HostQuitRequest::pending())
            quitRequested_ = true;
        if (quitRequested_)
            break;
        if (haveScript && scriptStarted_) {
            std::string scriptError;
            HostAutomation::Outcome outcome = automation_->stepScript(scriptError);
            if (outcome == HostAutomation::Outcome::Failed) {
                std::fprintf(stderr, "%s\n", scriptError.c_str());
                exitCode_ = 1;
                break;
            }
            if (outcome == HostAutomation::Outcome::Quit || quitRequested_) {
                // A screenshot asked for in this step still gets this step's frame.
                if (!pendingScreenshot_.empty() && active_ && delegate_->isAnimating())
                    delegate_->timerLoop();
                break;
            }
        }
        MainThreadQueue::instance().drain();
        // The services' steps (store answers, reminders) reach the
        // application: they wait with the queue while it is held for set-up.
        if (!MainThreadQueue::instance().isHeld())
            HostServices::update();
        // The web engine's work (the page's loading, its window) runs between frames.
        HostWebView::pumpEvents();
        HostOverlay::instance().updateItems(HostClock::monotonicMicros());
        if (active_ && delegate_->isAnimating()) {
            if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
                window->setDrawing(!(options_.fullFramesForShotsOnly && options_.headless &&
                                     pendingScreenshot_.empty() && options_.screenshot.empty()));
            delegate_->timerLoop();
        }
        if (!overlayAttached_ && !options_.overlay.empty() && scriptMayStart())
            attachOverlay();
        if (haveScript && !scriptStarted_ && scriptMayStart())
            scriptStarted_ = true;
        ++steps;
        if (options_.frames >= 0 && steps >= options_.frames)
            break;
        if (HostClock::isFixed()) {
            // A script starts once set-up has finished, after a number of steps
            // that depends on real time; its virtual clock waits for it, so the
            // script always starts at the same instant.
            if (!haveScript || scriptStarted_)
                HostClock::advance();
        } else {
            uint64_t now = HostClock::monotonicMicros();
            HostClock::FrameSlot slot = HostClock::scheduleFrame(now, deadline, kHostFramePeriodMicros);
            if (slot.startAt > now)
                std::this_thread::sleep_for(std::chrono::microseconds(slot.startAt - now));
            deadline = slot.nextDeadline;
        }
    }
    quit();
}

bool HostLoop::scriptMayStart() const
{
    return automation_ != nullptr && automation_->applicationReady();
}

void HostLoop::attachOverlay()
{
    overlayAttached_ = true;
    automation_->attachOverlay(options_.overlay);
}

void HostLoop::quit()
{
    // Work handed to the main thread is dropped and its waiters are released
    // first: no frame drains the queue from now on, so a set-up step waiting on
    // the main thread would keep the join below waiting for ever. The set-up
    // thread ends before anything it uses goes away; the focus changes held
    // meanwhile reach the application, then resigning saves.
    MainThreadQueue::instance().close();
    if (automation_ != nullptr) {
        automation_->finishSetup();
        // The script's dialogs go while the application they were shown in lives.
        automation_->releaseScriptObjects();
    }
    resignActive();
    // Network threads end while everything they use still exists.
    httpUtils.stop();
    // Desktop tools still running are ended (the opener is left to the desktop).
    HostTools::shutdown();
    // The web pages and the engine's helper processes end while the game's
    // window that holds the pages still exists.
    HostWebView::shutdown();
    delegate_->applicationWillTerminate();
    if (!options_.screenshot.empty() && exitCode_ == 0) {
        std::string png;
        if (lastFrame_.width == 0 || !lastFrame_.encode(png) ||
            !HostFiles::writeAtomic(options_.screenshot, png, nullptr, 0644)) {
            std::fprintf(stderr, "zemble-orin: cannot write the screenshot %s\n", options_.screenshot.c_str());
            exitCode_ = 1;
        }
    }
    if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
        window->setBeforePresent(nullptr);
}

void HostLoop::becomeActive()
{
    if (active_ || !delegate_)
        return;
    active_ = true;
    // The splash view restarts its animations when the application comes back.
    if (IOSAutoSplashView* splash = HostOverlay::instance().getSplash())
        splash->handleEnterForeground();
    delegate_->applicationDidBecomeActive();
}

void HostLoop::resignActive()
{
    if (!active_ || !delegate_)
        return;
    active_ = false;
    delegate_->applicationWillResignActive();
}

void HostLoop::memoryWarning()
{
    if (delegate_)
        delegate_->applicationDidReceiveMemoryWarning();
}

void HostLoop::handleEvent(const SDL_Event& event)
{
    float scale = 1.0f;
    if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
        scale = window->getRetinaScale();
    switch (event.type) {
    case SDL_QUIT:
        quitRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            resignActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            becomeActive();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_APP_LOWMEMORY:
        memoryWarning();
        break;
    case SDL_SYSWMEVENT:
        // The game's window destroyed from outside ends the game as closing it does.
        if (HostXWindow::read(event) == HostXWindow::Seen::WindowDestroyed)
            quitRequested_ = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
            backKey();
        else if (event.key.repeat == 0)
            keyPressed(static_cast<int>(event.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN: {
        int x = event.button.x;
        int y = event.button.y;
        HostXWindow::takeButtonPlace(x, y);
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT && !mouseDown_ &&
            !pinchDown_) {
            pinchDown_ = true;
            pinchTouch(TouchPhase::Down, x / scale, y / scale, scale);
        } else if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                   !pinchDown_) {
            mouseDown_ = true;
            hostTouch(TouchPhase::Down, kHostMouseKey, x / scale, y / scale);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && pinchDown_)
            pinchTouch(TouchPhase::Move, event.motion.x / scale, event.motion.y / scale, scale);
        else if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
            hostTouch(TouchPhase::Move, kHostMouseKey, event.motion.x / scale, event.motion.y / scale);
        else if (event.motion.which != SDL_TOUCH_MOUSEID && automation_ != nullptr)
            automation_->hover(static_cast<float>(event.motion.x) / scale, static_cast<float>(event.motion.y) / scale,
                               scale);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID && automation_ != nullptr) {
            // A notch toward the user scrolls toward the end of a list.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            automation_->wheel(sign * static_cast<float>(event.wheel.x) * kWheelNotchDesignUnits,
                               sign * static_cast<float>(-event.wheel.y) * kWheelNotchDesignUnits);
        }
        break;
    case SDL_MOUSEBUTTONUP: {
        int x = event.button.x;
        int y = event.button.y;
        HostXWindow::takeButtonPlace(x, y);
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT && pinchDown_) {
            pinchDown_ = false;
            pinchTouch(TouchPhase::Up, x / scale, y / scale, scale);
        }
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            hostTouch(TouchPhase::Up, kHostMouseKey, x / scale, y / scale);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = ofGetWidth();
        int h = ofGetHeight();
        float x = event.tfinger.x * static_cast<float>(w) / scale;
        float y = event.tfinger.y * static_cast<float>(h) / scale;
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                           : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                        : TouchPhase::Move;
        hostTouch(phase, static_cast<int64_t>(event.tfinger.fingerId), x, y);
        break;
    }
    default:
        break;
    }
}

std::vector<HostTouch> HostLoop::pinchTouches(float pointsX, float pointsY, float windowWidth, float windowHeight)
{
    return {HostTouch{kHostMouseKey, pointsX, pointsY},
            HostTouch{kHostMirrorKey, windowWidth - pointsX, windowHeight - pointsY}};
}

void HostLoop::pinchTouch(TouchPhase phase, float pointsX, float pointsY, float scale)
{
    hostTouches(phase, pinchTouches(pointsX, pointsY, static_cast<float>(ofGetWidth()) / scale,
                                    static_cast<float>(ofGetHeight()) / scale));
}

void HostLoop::hostTouch(TouchPhase phase, int64_t key, float pointsX, float pointsY)
{
    hostTouches(phase, {HostTouch{key, pointsX, pointsY}});
}

void HostLoop::hostTouches(TouchPhase phase, const std::vector<HostTouch>& touches)
{
    const float pointsX = touches.front().x;
    const float pointsY = touches.front().y;
    // The top modal item of the host's stack is asked first; a wait view over
    // the window takes every touch.
    HostOverlayItem::Touch overlayPhase = phase == TouchPhase::Down   ? HostOverlayItem::Touch::Down
                                          : phase == TouchPhase::Move ? HostOverlayItem::Touch::Move
                                          : phase == TouchPhase::Up   ? HostOverlayItem::Touch::Up
                                                                      : HostOverlayItem::Touch::Cancel;
    if (HostOverlay::instance().touch(overlayPhase, pointsX, pointsY))
        return;
    EAGLView* view = delegate_ ? delegate_->getGLView() : nullptr;
    if (view == nullptr || HostOverlay::instance().blocksTouches())
        return;
    switch (phase) {
    case TouchPhase::Down: view->touchesBegan(touches); break;
    case TouchPhase::Move: view->touchesMoved(touches); break;
    case TouchPhase::Up: view->touchesEnded(touches); break;
    case TouchPhase::Cancel: view->touchesCancelled(touches); break;
    }
}

void HostLoop::scriptTouch(TouchPhase phase, float designX, float designY)
{
    float scale = 1.0f;
    if (ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow())
        scale = window->getRetinaScale();
    if (automation_ == nullptr)
        return;
    ofPoint points = automation_->designToHostPoints(designX, designY, scale);
    hostTouch(phase, kHostScriptKey, points.x, points.y);
}

void HostLoop::backKey()
{
    if (HostOverlay::instance().back())
        return;
    if (automation_ != nullptr)
        automation_->backKey();
}

void HostLoop::keyPressed(int key)
{
    if (key >= 32 && key < 127 && automation_ != nullptr)
        automation_->keyPressed(key);
}

void HostLoop::requestScreenshot(const std::string& path)
{
    pendingScreenshot_ = path;
}

void HostLoop::beforePresent()
{
    if (pendingScreenshot_.empty() && options_.screenshot.empty())
        return;
    Screenshot shot;
    if (!shot.capture(ofGetWidth(), ofGetHeight()))
        return;
    if (!pendingScreenshot_.empty()) {
        std::string png;
        if (!shot.encode(png) || !HostFiles::writeAtomic(pendingScreenshot_, png, nullptr, 0644))
            std::fprintf(stderr, "zemble-orin: cannot write the screenshot %s\n", pendingScreenshot_.c_str());
        pendingScreenshot_.clear();
    }
    if (!options_.screenshot.empty())
        lastFrame_ = std::move(shot);
}
