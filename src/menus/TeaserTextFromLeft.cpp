/*
 * Moves a caption along x with a signed clock: below zero it slides in from the left, from zero on
 * it sways about its home position. Appearance starts the clock at zero, so the caption begins in
 * place, while a text change on an active caption sets it to minus the move time and so plays the
 * slide.
 */
#include "menus/TeaserTextFromLeft.h"

#include "graphics/ScreenScaler.h"
#include "ui/WidgetMotions.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cmath>

void TeaserTextFromLeft::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Label::loadFromXml(xmlPath, element);
    if (element != nullptr) {
        if (const char* value = element->Attribute("move_time"))
            moveTime_ = JTime::fromSeconds(ofToFloat(value));
        if (const char* value = element->Attribute("speed"))
            speed_ = ofToFloat(value);
        if (const char* value = element->Attribute("amp"))
            amp_ = ofToFloat(value);
    }
    // Taken after the base class has loaded the layout; update moves the frame itself, so its
    // later x is no longer the home position.
    homeX_ = getFrame().x;
}

void TeaserTextFromLeft::willAppear()
{
    Label::willAppear();
    clock_ = JTime();
    active_ = true;
}

void TeaserTextFromLeft::setText(bool textIsId, const std::string& text)
{
    Label::setText(textIsId, text);
    if (!active_)
        return;
    clock_ = -moveTime_;
    // Moves the caption to the slide's start at once, so the new text does not show at the old
    // position until the next update.
    update(JTime());
}

void TeaserTextFromLeft::update(JTime elapsed)
{
    Label::update(elapsed);
    if (!active_)
        return;
    clock_ += elapsed;
    const float y = getFrame().y;
    const float pi = static_cast<float>(M_PI);
    float x = homeX_;
    if (clock_ < JTime()) {
        float width = static_cast<float>(ScreenScaler::instance().getDesignWidth());
        float share = moveTime_ > JTime() ? static_cast<float>(clock_.ratio(moveTime_)) : 0.0f;
        // The share runs from -1 to 0. At -1 the sine is 0 and x is one design width left of home;
        // at -0.5 it is about 0.71, leaving 0.29 of the width; at 0 it is 1 and x is home, where
        // the sway starts too.
        x = homeX_ - width * (1.0f - std::sin(pi / 2.0f - share * pi / 2.0f));
    } else {
        x = homeX_ + amp_ * std::sin(static_cast<float>(clock_.seconds()) * speed_ * pi);
    }
    setPosition(x, y);
}

void TeaserTextFromLeft::addMotions(WidgetMotions& motions) const
{
    if (active_)
        motions.holdPositions(*this, ofPoint(homeX_ - amp_, getFrame().y, 0.0f),
                              ofPoint(homeX_ + amp_, getFrame().y, 0.0f));
}
