/*
 * Runs a timed white flash: setVisible(true) loads the countdown, update drains it and hides the
 * widget at zero, and draw turns the share left into opacity.
 */
#include "menus/BlinkFullScreen.h"

#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "types/ofRectangle.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

void BlinkFullScreen::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        if (const char* time = element->Attribute("time"))
            duration_ = JTime::fromSeconds(ofToFloat(time));
    // Starts hidden whatever the layout says, so loading alone shows no flash.
    Widget::setVisible(false);
}

void BlinkFullScreen::setVisible(bool visible)
{
    Widget::setVisible(visible);
    if (visible)
        remaining_ = duration_;
}

void BlinkFullScreen::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (remaining_ > JTime()) {
        remaining_ -= elapsed;
        if (remaining_ <= JTime()) {
            Widget::setVisible(false);
            remaining_ = JTime();
        }
    }
}

int BlinkFullScreen::flashAlpha() const
{
    // No flash without a positive duration (nothing to divide by).
    if (duration_ <= JTime() || remaining_ <= JTime())
        return 0;
    // With 0.5 s left of 2 s the share is 0.25, and 63.75 is cut to 63.
    return static_cast<int>(remaining_.ratio(duration_) * 255.0);
}

void BlinkFullScreen::draw()
{
    int alpha = flashAlpha();
    if (alpha <= 0)
        return;
    ScreenScaler& scaler = ScreenScaler::instance();
    ofSetColor(255, 255, 255, alpha);
    scaler.drawRect(scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                          static_cast<float>(scaler.getScreenHeight()))));
    // Goes back to opaque white, so that later drawing does not inherit the flash's alpha.
    ofSetHexColor(0xFFFFFFFFu);
}
