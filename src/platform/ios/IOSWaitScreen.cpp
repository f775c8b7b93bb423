/*
 * Follows one overlay view from showing to removal: show() links a new view, hide() starts its
 * fade, and the overlay's report, passed on by the delegate, clears the link in viewRemoved().
 */
#include "platform/ios/IOSWaitScreen.h"

#include "platform/host/HostOverlay.h"
#include "platform/host/HostWaitView.h"

IOSWaitScreen::IOSWaitScreen() : delegate_(std::make_unique<IOSWaitScreenDelegate>(this)) {}

IOSWaitScreen::~IOSWaitScreen()
{
    // The delegate goes with this object, so the overlay tells nobody.
    if (HostWaitView* view = view_.get(); view != nullptr && !view->isFading())
        HostOverlay::instance().removeWaitView(view);
}

void IOSWaitScreen::show()
{
    view_.reset(HostOverlay::instance().showWaitView(delegate_.get()));
}

void IOSWaitScreen::hide()
{
    if (HostWaitView* view = view_.get())
        view->startFade();
}

void IOSWaitScreen::viewRemoved()
{
    view_.reset();
}
