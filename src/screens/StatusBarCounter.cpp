/*
 * Draws an opened number and a total for its subclasses. A subclass supplies recount, which stores
 * its results through setCounts and then calls updateText. Recounting happens at appearance and on
 * the status bar event, while update only redraws the stored numbers as long as the blink is
 * active.
 */
#include "screens/StatusBarCounter.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <fmt/format.h>

#include <string>

void StatusBarCounter::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        alias_ = xmlAttrString(element, "alias", std::string());
}

Label* StatusBarCounter::valueLabel() const
{
    return valueLabel_.get();
}

void StatusBarCounter::willAppear()
{
    Widget::willAppear();
    Label* label = findChildAs<Label>("value", true);
    valueLabel_.reset(label);
    if (label != nullptr)
        label->setFormatEnabled(false);
    // valueLabel_ has to be set by now, as updateText writes nothing without it.
    recount();
    subscribe(kEventUpdateStatusbar);
}

void StatusBarCounter::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void StatusBarCounter::update(JTime elapsed)
{
    Widget::update(elapsed);
    ColorBlink& blink = blinkState();
    blink.elapsed += elapsed;
    if (blink.active)
        updateText();
}

bool StatusBarCounter::onEvent(const Event& event)
{
    // An event that carries data is ignored.
    if (event.name == kEventUpdateStatusbar && event.data.isNone()) {
        recount();
        blinkState().start();
    }
    return false;
}

void StatusBarCounter::updateText()
{
    Label* label = valueLabel_.get();
    if (label == nullptr)
        return;
    shownColor_ = blinkState().currentColor(label->getTextColor());
    // In fmt a doubled brace stands for one, so four give two: 12 opened in colour ffffffff
    // becomes {{color=ffffffff}}12{{/color}}.
    const std::string count = fmt::format("{{{{color={:08x}}}}}{}{{{{/color}}}}", shownColor_, opened_);
    const std::string text = formatText(ScreenServices::text(alias_), count, std::to_string(total_));
    label->setText(false, text);
}

void StatusBarCounter::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" opened={} total={} color={:08x}", opened_, total_, shownColor_);
}
