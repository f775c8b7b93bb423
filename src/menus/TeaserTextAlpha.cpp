/*
 * Drives a caption's alpha and horizontal position from one clock. Appearance and each later text
 * change set the clock back to zero, which restarts the fade and the sway together; update then
 * advances it and derives both values from it, so no per-frame error builds up.
 */
#include "menus/TeaserTextAlpha.h"

#include "ui/WidgetMotions.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cmath>

void TeaserTextAlpha::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Label::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* value = element->Attribute("duration"))
        duration_ = JTime::fromSeconds(ofToFloat(value));
    if (const char* value = element->Attribute("from"))
        from_ = ofToFloat(value);
    if (const char* value = element->Attribute("to"))
        to_ = ofToFloat(value);
    if (const char* value = element->Attribute("speed"))
        speed_ = ofToFloat(value);
    if (const char* value = element->Attribute("amp"))
        amp_ = ofToFloat(value);
}

void TeaserTextAlpha::willAppear()
{
    Label::willAppear();
    setAlpha(from_);
    clock_ = JTime();
    homeX_ = getFrame().x;
    active_ = true;
}

void TeaserTextAlpha::setText(bool textIsId, const std::string& text)
{
    Label::setText(textIsId, text);
    // Before the first appearance homeX_ is not yet taken from the frame, so an update would place
    // the caption around x 0.
    if (!active_)
        return;
    clock_ = JTime();
    // A zero step applies the starting alpha and position at once instead of at the next frame.
    update(JTime());
}

void TeaserTextAlpha::update(JTime elapsed)
{
    Label::update(elapsed);
    if (!active_)
        return;
    clock_ += elapsed;
    // With from 0, to 1 and a duration of 2 s, the alpha is 0.25 after 0.5 s. A zero duration goes
    // straight to the end value and never divides by it.
    if (clock_ < duration_)
        setAlpha(from_ + (to_ - from_) * static_cast<float>(clock_.ratio(duration_)));
    else
        setAlpha(to_);
    const float pi = static_cast<float>(M_PI);
    setPosition(homeX_ + amp_ * std::sin(static_cast<float>(clock_.seconds()) * speed_ * pi), getFrame().y);
}

void TeaserTextAlpha::addMotions(WidgetMotions& motions) const
{
    if (active_)
        motions.holdPositions(*this, ofPoint(homeX_ - amp_, getFrame().y, 0.0f),
                              ofPoint(homeX_ + amp_, getFrame().y, 0.0f));
}
