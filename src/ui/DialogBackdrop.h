#pragma once

#include "animation/EffectorGroup.h"
#include "animation/EffectorWidgetAlpha.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "resources/ImageManager.h"
#include "ui/BkgImage.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

#include <string>

// The dimming a dialog lays over the current screen while it is up: the
// backdrop picture over the whole window, fading in as the dialog appears and
// out as it is dismissed, and the dialog's own "black" part stretched past
// every edge of the screen. The dialog keeps the backdrop and its fades; the
// screen only links the backdrop (it does not own it).
class DialogBackdrop {
public:
    static inline const std::string kImage = "message_box/semiblack.png";

    // Gives the backdrop its picture (`holdsImage`: the image cache is owed a
    // reference for it) and the window's frame, starts the fade-in and lays
    // it on the current screen at z 2000; the screen, or null without one.
    static Widget* lay(BkgImage& backdrop, EffectorGroup& effects, bool& holdsImage)
    {
        ImageManager* images = WidgetServices::imageCache();
        ScalingImage* picture = images != nullptr ? images->getImage(kImage) : nullptr;
        holdsImage = picture != nullptr;
        backdrop.setImage(picture);
        const ScreenScaler& scaler = ScreenScaler::instance();
        backdrop.setFrame(scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                                static_cast<float>(scaler.getScreenHeight()))));
        effects.add(new EffectorWidgetAlpha(&backdrop, 0.0, 0.2, 0.0f, 1.0f), true);
        // Its starting state shows from the first frame on, as the dialog's own.
        effects.update(JTime());
        WidgetServices* services = WidgetServices::instance();
        Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
        if (screen != nullptr)
            screen->addChild(&backdrop, 2000, true);
        return screen;
    }

    // The fade-out that goes with the dialog's dismiss animation.
    static void fadeOut(BkgImage& backdrop, EffectorGroup& effects)
    {
        effects.add(new EffectorWidgetAlpha(&backdrop, 0.0, 0.1, 1.0f, 0.0f), true);
    }

    // Gives the picture's reference back to the image cache, once.
    static void releaseImage(bool& holdsImage)
    {
        if (!holdsImage)
            return;
        holdsImage = false;
        if (ImageManager* images = WidgetServices::imageCache())
            images->releaseImage(kImage);
    }

    // The dialog's child "black" covers twice the design size around it.
    static void stretchBlack(Widget& dialog)
    {
        Widget* black = dialog.findChild("black", true);
        if (black == nullptr)
            return;
        const ScreenScaler& scaler = ScreenScaler::instance();
        const ofRectangle frame = dialog.getFrame();
        black->setFrame(scaler.screenRectToDesign(ofRectangle(-2.0f * frame.x, -2.0f * frame.y,
                                                              2.0f * static_cast<float>(scaler.getDesignWidth()),
                                                              2.0f * static_cast<float>(scaler.getDesignHeight()))));
    }
};
