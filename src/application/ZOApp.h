#pragma once

#include "core/JMutex.h"
#include "application/ZOAppLogger.h"
#include "ofxiPhoneApp.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Application;
class IOSAdvertisementManager;
class IOSAutoSplashView;
class IOSFacebookEvents;
class IOSExternalConfig;
class ZOAppThread;
class IOSAchievementsHandler;

// The shell object the platform window runs: it installs the platform objects,
// shows the splash until set-up has finished, starts the set-up thread, and
// turns every frame, touch and platform alert into calls on the Application.
class ZOApp : public ofxiPhoneApp {
public:
    ZOApp();
    ~ZOApp() override;
    ZOApp(const ZOApp&) = delete;
    ZOApp& operator=(const ZOApp&) = delete;

    void setup() override;
    void update() override;
    void draw() override;

    void lostFocus() override;
    void gotFocus() override;
    void memoryWarning() override;
    void touchDown(ofTouchEventArgs& touch) override;
    void touchMoved(ofTouchEventArgs& touch) override;
    void touchUp(ofTouchEventArgs& touch) override;
    void touchDoubleTap(ofTouchEventArgs&) override {}
    void touchCancelled(ofTouchEventArgs& touch) override;
    void multiTouchDown(ofTouchMap& touches) override;
    void multiTouchMoved(ofTouchMap& touches) override;
    void multiTouchUp(ofTouchMap& touches) override;
    void multiTouchCancelled(ofTouchMap& touches) override;
    void launchedWithURL(const std::string& url, const std::string& sourceApp) override;
    void deviceTokenReceived(const std::string& token) override;
    void launchNotification(const std::string& payload) override;
    void queueRemoteNotification(const std::string& payload) override;

    // While the set-up thread runs the shell hands the application nothing but
    // push payloads (which it keeps for later): no frame, no drawing, no touch;
    // focus changes, memory warnings, tokens and opened links wait for the end
    // of set-up. Quitting: waits for the set-up thread, then delivers the
    // alerts held while it ran.
    void finishSetup();
    bool isSetupRunning() const;
    Application* getApplication() const { return application_; }
    IOSAutoSplashView* getSplash() const { return splash_.get(); }

private:
    // An alert that arrived while set-up ran: its kind and its texts (the
    // token; the link and its source application).
    struct HeldAlert {
        enum class Kind { LostFocus, GotFocus, MemoryWarning, DeviceToken, OpenedURL };
        Kind kind;
        std::string text;
        std::string source;
    };

    // Joins the finished set-up thread and releases the main-thread queue.
    void endSetupThread();
    // Keeps the alert for the end of set-up; false (deliver it now) once set-up is over.
    bool holdDuringSetup(HeldAlert::Kind kind, const std::string& text = std::string(),
                         const std::string& source = std::string());
    void deliverHeldAlerts();
    // A touch map in design units, each touch logged with `kind`; false for an
    // empty map, before set-up or while it runs.
    bool toDesign(const ofTouchMap& touches, int kind, std::map<int, ofPoint>& design);
    void doLostFocus();
    // With notifications on: two badge reminders around the next daily bonus.
    void scheduleDailyBonusReminders();
    void doGotFocus();
    void doMemoryWarning();
    void doDeviceToken(const std::string& token);
    void doLaunchedWithURL(const std::string& url, const std::string& sourceApp);

    Application* application_ = nullptr;
    std::unique_ptr<IOSExternalConfig> settingsStore_;
    std::unique_ptr<IOSAdvertisementManager> adManager_;
    std::unique_ptr<IOSAutoSplashView> splash_;
    // The social network's app events; lives as long as the shell.
    std::unique_ptr<IOSFacebookEvents> facebookEvents_;
    // The game network's listener, installed into the device.
    std::unique_ptr<IOSAchievementsHandler> gameNetwork_;
    uint64_t lastFrameTime_ = 0;
    JMutex payloadLock_;
    std::deque<std::string> payloads_;
    std::unique_ptr<ZOAppThread> setupThread_;
    ZOAppLogger logger_{50};
    // Alerts that arrived while set-up ran, in arrival order.
    std::vector<HeldAlert> heldAlerts_;
};
