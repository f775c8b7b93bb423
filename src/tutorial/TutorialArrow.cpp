/*
 * Swings a widget around a stored centre: update adds the elapsed time to a phase clock, takes one
 * sine per axis from it, and gives the base widget the sum of centre, offset and swing. The centre
 * changes only through the two setPosition overrides, which loading also uses, so moving the arrow
 * moves the whole motion. The text is kept in a descendant label that is looked up at each use.
 */
#include "tutorial/TutorialArrow.h"

#include "core/Geometry.h"
#include "core/XmlUtils.h"
#include "math/ofMath.h"
#include "ui/Label.h"

#include <cmath>
#include <cstdio>

#include <tinyxml.h>

namespace tutorial_arrow_detail {

constexpr double kPi = 3.14159265358979323846;

std::string formatNumber(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

} // namespace tutorial_arrow_detail

TutorialArrow::TutorialArrow() = default;

TutorialArrow::TutorialArrow(const std::string& name) : Widget(name) {}

void TutorialArrow::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* speed = element->Attribute("speed"))
        speed_ = parsePoint(speed, ofPoint(0.0f, 0.0f, 0.0f));
    if (element->Attribute("amp") != nullptr)
        amp_ = xmlAttrFloat(element, "amp", amp_);
    if (const char* text = element->Attribute("text"))
        setText(true, text);
    const ofRectangle frame = getXmlFrame();
    setPosition(frame.x, frame.y);
}

void TutorialArrow::willAppear()
{
    Widget::willAppear();
    // The random share of pi is taken as seconds: a draw of 50 gives 0.5 * pi, so the clock starts
    // at about 1.57.
    phaseTime_ = JTime::fromSeconds(ofRandom(0.0f, 100.0f) / 100.0f * tutorial_arrow_detail::kPi);
}

void TutorialArrow::update(JTime elapsed)
{
    Widget::update(elapsed);
    phaseTime_ += elapsed;
    const double t = phaseTime_.seconds();
    // A speed of 1 is one half swing per second: with the default amp_ of 3, t = 0.5 gives sin(pi
    // / 2) and a shift of 3. A speed of 0 holds the axis still.
    const float x = amp_ * std::sin(static_cast<float>(t * speed_.x * tutorial_arrow_detail::kPi)) + (basePosition_.x + offset_.x);
    const float y = amp_ * std::sin(static_cast<float>(t * speed_.y * tutorial_arrow_detail::kPi)) + (basePosition_.y + offset_.y);
    // The base class's setter is named here because the override would store the swung position as
    // the new centre, and the arrow would drift.
    Widget::setPosition(ofPoint(x, y, basePosition_.z + offset_.z));
}

void TutorialArrow::setPosition(float x, float y)
{
    basePosition_ = ofPoint(x, y, 0.0f);
    Widget::setPosition(x, y);
}

void TutorialArrow::setPosition(const ofPoint& point)
{
    basePosition_ = point;
    Widget::setPosition(point);
}

void TutorialArrow::setText(bool isTextId, const std::string& text)
{
    if (Label* label = findChildAs<Label>("text", true))
        label->setText(isTextId, text);
}

std::string TutorialArrow::getTextKey() const
{
    const Label* label = const_cast<TutorialArrow*>(this)->findChildAs<Label>("text", true);
    return label != nullptr ? label->getText() : std::string();
}

void TutorialArrow::describe(std::string& out) const
{
    out += " key=";
    out += getTextKey();
    out += " base=";
    out += tutorial_arrow_detail::formatNumber(basePosition_.x);
    out += ",";
    out += tutorial_arrow_detail::formatNumber(basePosition_.y);
}
