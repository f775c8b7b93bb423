#pragma once

#include "app/ofAppBaseWindow.h"
#include "app/ofBaseApp.h"
#include "types/ofPoint.h"

#include <functional>

// The single window of the shell. The first one constructed is the process's
// window; the frame loop calls its timerLoop once per frame.
class ofAppiPhoneWindow : public ofAppBaseWindow {
public:
    ofAppiPhoneWindow();
    ~ofAppiPhoneWindow() override;

    static ofAppiPhoneWindow* getInstance();

    virtual void setupOpenGL(int width, int height, int screenMode);
    virtual void initializeWindow();
    // Runs the platform's application loop; answers when it ends.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app);
    virtual void hideCursor() {}
    virtual void showCursor() {}
    virtual void setWindowPosition(int, int) {}
    virtual void setWindowShape(int, int) {}
    virtual int getFrameNum() { return frameCount_; }
    virtual float getFrameRate() { return smoothedFrameRate_; }
    virtual double getLastFrameTime() { return 0.0; }
    virtual ofPoint getWindowPosition();
    virtual ofPoint getWindowSize();
    // Pixels in the application's orientation, computed once.
    virtual ofPoint getScreenSize();
    virtual void setFrameRate(float rate);
    virtual void setWindowTitle(const char*) {}
    virtual int getWindowMode() { return windowMode_; }
    virtual void setFullscreen(bool fullscreen);
    virtual void toggleFullscreen();
    virtual void enableSetupScreen() { setupScreen_ = true; }
    virtual void disableSetupScreen() { setupScreen_ = false; }

    // The screen scale, computed once (1 on an "iPod4,1").
    float getRetinaScale();
    // One frame: the application's update, then its draw.
    void timerLoop();
    // The draw under the GL lock between the view's start and finish of rendering.
    void drawFrame();

    // Called with the frame drawn, before it is presented (screenshots).
    void setBeforePresent(std::function<void()> hook) { beforePresent_ = std::move(hook); }
    // Whether the next frames are drawn in full (a headless run may draw the
    // frames nobody sees into a single pixel).
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Forget cached sizes (tests that change the profile).
    void resetCaches();

private:
    int windowMode_ = 0;
    ofPoint screenSize_{-1000000.0f, -1000000.0f, 0.0f};
    ofPoint windowPosition_{-1000000.0f, -1000000.0f, 0.0f};
    double timeNow_ = 0.0;
    double timeThen_ = 0.0;
    double frameRate_ = 0.0;
    int frameCount_ = 0;
    bool setupScreen_ = true;
    bool drawing_ = true;
    float smoothedFrameRate_ = 0.0f;
    float retinaScale_ = -1000000.0f;
    std::function<void()> beforePresent_;
};

// Runner functions.
void ofSetupOpenGL(int width, int height, int screenMode);
// Runs the application in the window; answers the program's exit code.
int ofRunApp(ofBaseApp* app);
ofBaseApp* ofGetAppPtr();
// Tests: which application the touch manager and the frame loop drive.
void ofSetAppPtr(ofBaseApp* app);
int ofGetWidth();
int ofGetHeight();
ofAppiPhoneWindow* ofxiPhoneGetOFWindow();
// The exit hook: the application's exit, then it is deleted.
void ofExitCallback();
