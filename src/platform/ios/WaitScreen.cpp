#include "platform/ios/WaitScreen.h"

namespace {

WaitScreen* currentWaitScreen = nullptr;

} // namespace

WaitScreen::~WaitScreen() = default;

WaitScreen* WaitScreen::instance()
{
    return currentWaitScreen;
}

void WaitScreen::setInstance(WaitScreen* screen)
{
    WaitScreen* previous = currentWaitScreen;
    // Installed first: a destructor that asks for the current one sees the new one.
    currentWaitScreen = screen;
    if (previous != screen)
        delete previous;
}

void WaitScreen::hidePending()
{
    WaitScreen* screen = currentWaitScreen;
    if (screen == nullptr || !screen->shownMark_)
        return;
    screen->shownMark_ = false;
    screen->hide();
}
