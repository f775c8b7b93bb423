#pragma once

#include "EAGLViewController.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HostWindow;

// The application delegate: builds the window, the GL view and its renderer
// when launching finishes, runs the application's set-up, and turns the
// platform's application events into calls on the alert listeners. Its frame
// timer decides whether the loop runs frames (only while active).
class ofxiPhoneAppDelegate {
public:
    ofxiPhoneAppDelegate(const std::string& bundleFolder, bool visibleWindow);
    ~ofxiPhoneAppDelegate();
    ofxiPhoneAppDelegate(const ofxiPhoneAppDelegate&) = delete;
    ofxiPhoneAppDelegate& operator=(const ofxiPhoneAppDelegate&) = delete;

    static ofxiPhoneAppDelegate* instance();

    // The launch: false with the reason when no window or GL view can be made.
    bool didFinishLaunchingWithOptions(const std::string& remotePayload, bool localNotification, std::string& error);
    bool applicationDidFinishLaunching(std::string& error);
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();
    bool openURL(const std::string& url, const std::string& sourceApp);
    bool handleOpenURL(const std::string& url);
    void didReceiveRemoteNotification(const std::string& payloadJson);
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& token);
    void didFailToRegisterForRemoteNotifications(const std::string& error);

    void startAnimation();
    void stopAnimation();
    void setAnimationFrameInterval(int64_t interval);
    void setFrameRate(float rate);
    bool isAnimating() const { return animating_; }
    int64_t getAnimationFrameInterval() const { return animationFrameInterval_; }
    void timerLoop();

    void lockGL() { glLock_.lock(); }
    void unlockGL() { glLock_.unlock(); }

    EAGLView* getGLView() const { return glViewController_ ? glViewController_->view() : nullptr; }
    EAGLViewController* glViewController() const { return glViewController_.get(); }
    HostWindow* window() const { return window_.get(); }
    const std::string& openedUrl() const { return openedUrl_; }
    const std::string& openedSourceApp() const { return openedSourceApp_; }

    // The application's orientation, 1 landscape or 0 portrait, computed once.
    static int orientation();
    static void resetOrientation();

private:
    std::string bundleFolder_;
    bool visibleWindow_;
    bool animating_ = false;
    bool displayLinkSupported_ = false;
    int64_t animationFrameInterval_ = 1;
    std::unique_ptr<EAGLViewController> glViewController_;
    std::unique_ptr<HostWindow> window_;
    std::mutex glLock_;
    std::string openedUrl_;
    std::string openedSourceApp_;
};
