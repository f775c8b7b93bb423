#pragma once

#include "platform/ios/WaitScreen.h"
#include "ui/JButton.h"
#include "ui/JImage.h"

#include <string>

// A wait screen made of widgets: a dimming cover over the whole window that
// takes the touches under it, and the waiting picture in the centre of the
// design area, both on the current screen (or the application's overlay root
// without one) at z 10000. One-shot: hiding the current wait screen deletes
// it. The bundle setting "disableWaitScreen" switches showing and hiding off.
class WidgetWaitScreen : public WaitScreen {
public:
    static const std::string kCoverImage;
    static const std::string kWaitingImage;
    static constexpr int kZOrder = 10000;

    explicit WidgetWaitScreen(float coverAlpha);
    // Gives back the pictures it holds; the widgets leave the screen.
    ~WidgetWaitScreen() override;

    void show() override;
    // Gives the pictures back and takes the widgets off the screen; then, when
    // this is the current wait screen, deletes it and leaves none.
    void hide() override;

    JButton& getCover() { return cover_; }
    JImage& getImage() { return image_; }

private:
    void takeDown();

    JButton cover_;
    JImage image_;
    float coverAlpha_;
    bool coverHeld_ = false;
    bool imageHeld_ = false;
};
