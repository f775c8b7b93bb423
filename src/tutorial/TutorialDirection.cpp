/*
 * Picks the direction code for an arrow from the widget's own property or, failing that, from its
 * centre in world coordinates. The nearer edge is found on each axis, and the smaller of the two
 * distances decides, with a tie going to the horizontal code.
 */
#include "tutorial/TutorialDirection.h"

#include "graphics/ScreenScaler.h"
#include "tutorial/TutorialPopup.h"
#include "ui/Transform.h"
#include "ui/Widget.h"

int tutorialDirectionFor(Widget* widget)
{
    if (widget == nullptr)
        return TutorialPopup::kLeft;
    if (widget->has("tutorial_direction"))
        return TutorialPopup::directionFromName(widget->getString("tutorial_direction"));
    const ofRectangle bounds = widget->getBounds();
    const ofPoint centre = widget->getWorldMatrix().applyToPoint(
        ofPoint(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f, 0.0f));
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float width = static_cast<float>(scaler.getDesignWidth());
    const float height = static_cast<float>(scaler.getDesignHeight());
    const float halfWidth = static_cast<float>(scaler.getDesignWidth() / 2);
    const float halfHeight = static_cast<float>(scaler.getDesignHeight() / 2);
    const bool leftHalf = centre.x < halfWidth;
    const bool topHalf = centre.y < halfHeight;
    const int horizontal = leftHalf ? TutorialPopup::kLeft : TutorialPopup::kRight;
    const int vertical = topHalf ? TutorialPopup::kUp : TutorialPopup::kDown;
    const float dx = leftHalf ? centre.x : width - centre.x;
    const float dy = topHalf ? centre.y : height - centre.y;
    // A centre within a tenth of the screen from both edges is in a corner, and the axis with the
    // smaller share leads the code. On a 1000 by 500 screen, 50,40 gives shares of 0.05 and 0.08,
    // so the horizontal part leads; 150,40 is no corner, and 40 < 150 gives kUp. The size tests
    // come first to keep the divisions from a zero.
    if (width > 0.0f && height > 0.0f && dx / width < 0.1f && dy / height < 0.1f) {
        if (dx / width < dy / height)
            return (horizontal << horizontal) | vertical;
        return (vertical << vertical) | horizontal;
    }
    return dy < dx ? vertical : horizontal;
}
