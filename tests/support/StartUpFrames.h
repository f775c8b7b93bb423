#pragma once

// A real start-up of the program's objects over the sample bundle, driven
// frame by frame from a test.
#include "application/Application.h"
#include "core/Device.h"
#include "application/ZOApp.h"
#include "ofAppiPhoneWindow.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"
#include "platform/host/HostClock.h"
#include "platform/host/MainThreadQueue.h"
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// What a start-up needs around it: a GL context current on this thread, the
// process's window (its screen size from the default tablet profile), a
// temporary documents folder, the sample bundle as the data root and a fixed
// frame step. The destructor deletes the application and the device.
class SampleStartUp {
public:
    SampleStartUp(int width, int height) : gl_(width, height)
    {
        ofxiPhoneSetDocumentsDirectory(dir_.path());
        ofSetDataPathRoot(BuildPaths::bundleDir() + "/");
        HostClock::setFixedStep(1000.0 / 60.0);
    }
    ~SampleStartUp()
    {
        delete Application::instance();
        Application::setInstance(nullptr);
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
        HostClock::useRealTime();
    }
    SampleStartUp(const SampleStartUp&) = delete;
    SampleStartUp& operator=(const SampleStartUp&) = delete;

    GLTestContext& gl() { return gl_; }

private:
    // Set before the GL context and the audio exist.
    struct Environment {
        Environment()
        {
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            setenv("LP_NUM_THREADS", "0", 0);
        }
    } environment_;
    GLTestContext gl_;
    ofAppiPhoneWindow window_;
    TempDir dir_;
};

// Runs frames of a set-up ZOApp until its set-up thread has finished and the
// application's set-up queue is empty.
inline void runStartUpUntilSettled(ZOApp& zo)
{
    auto frame = [&zo] {
        MainThreadQueue::instance().drain();
        zo.update();
        HostClock::advance();
    };
    for (int i = 0; i < 20000 && zo.isSetupRunning(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    zo.finishSetup();
    for (int i = 0; i < 600 && !zo.getApplication()->isSetupQueueEmpty(); ++i)
        frame();
    frame();
}
