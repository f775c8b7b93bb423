/*
 * Converts the rectangle from (0, 0) to the current screen size into design units, computed afresh
 * at each call.
 */
#include "animation/VisibleArea.h"

#include "graphics/ScreenScaler.h"

ofRectangle visibleDesignArea()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    return scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                 static_cast<float>(scaler.getScreenHeight())));
}
