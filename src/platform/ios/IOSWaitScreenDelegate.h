#pragma once

#include "core/Trackable.h"

class IOSWaitScreen;

// Hears the end of a wait screen's hiding fade for its wait screen. The host
// overlay that runs the fade reaches it through a weak link, so a wait screen
// deleted during its fade (with its delegate) is not touched.
class IOSWaitScreenDelegate : public virtual Trackable {
public:
    explicit IOSWaitScreenDelegate(IOSWaitScreen* screen) : screen_(screen) {}
    ~IOSWaitScreenDelegate() override = default;
    IOSWaitScreenDelegate(const IOSWaitScreenDelegate&) = delete;
    IOSWaitScreenDelegate& operator=(const IOSWaitScreenDelegate&) = delete;

    // The fade has ended and the view is gone: the wait screen forgets it.
    void animationDidStop();

private:
    IOSWaitScreen* screen_;
};
