#include "ui/RectWidget.h"

#include "graphics/ofGraphics.h"
#include "graphics/ScreenScaler.h"

void RectWidget::draw()
{
    // White through the tint: the widget's colour and its ancestors'.
    ofSetHexColor(0xFFFFFFFFu);
    ScreenScaler::instance().drawRect(getBounds());
}
