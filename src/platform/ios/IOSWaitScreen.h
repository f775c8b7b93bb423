#pragma once

#include "core/WeakRef.h"
#include "platform/ios/IOSWaitScreenDelegate.h"
#include "platform/ios/WaitScreen.h"

#include <memory>

class HostWaitView;

// The platform's wait screen: a view over the whole window, black at half
// opacity with a grey spinner in its centre, drawn by the host overlay after
// each frame; while it is up no touch reaches the game. It can be shown and
// hidden any number of times; hiding fades the view out over half a second.
class IOSWaitScreen : public WaitScreen {
public:
    IOSWaitScreen();
    // A view that is not fading goes at once; a fading one finishes its fade.
    ~IOSWaitScreen() override;

    // A new view over the window, replacing one still shown.
    void show() override;
    // Starts the fade of the view shown; nothing without one.
    void hide() override;

    // The view while shown or fading; null otherwise.
    HostWaitView* getView() const { return view_.get(); }
    // Called through the delegate when the overlay has removed the view.
    void viewRemoved();

private:
    WeakRef<HostWaitView> view_;
    std::unique_ptr<IOSWaitScreenDelegate> delegate_;
};
