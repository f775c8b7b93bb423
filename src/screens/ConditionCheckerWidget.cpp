/*
 * Turns conditions listed in the layout into properties of the widget. Loading makes each
 * condition by its class name and keeps it with its property name and two values; each appearance
 * then evaluates them all again and writes the results before the base does its work.
 */
#include "screens/ConditionCheckerWidget.h"

#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "model/LogicCondition.h"

#include <tinyxml.h>

ConditionCheckerWidget::ConditionCheckerWidget() = default;

ConditionCheckerWidget::~ConditionCheckerWidget() = default;

void ConditionCheckerWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("Condition"); child != nullptr;
         child = child->NextSiblingElement("Condition")) {
        std::string className = xmlAttrString(child, "class", std::string());
        std::string name = xmlAttrString(child, "name", std::string());
        // An entry without a class or a name is skipped, as is one whose class the factory does
        // not make; the others still load.
        if (className.empty() || name.empty())
            continue;
        std::unique_ptr<LogicCondition> condition(im::Factory::create<LogicCondition>(className));
        if (condition == nullptr)
            continue;
        condition->load(child);
        entries_.push_back(Entry{std::move(condition), name, xmlAttrString(child, "value", std::string()),
                                 xmlAttrString(child, "value_false", std::string())});
    }
}

void ConditionCheckerWidget::willAppear()
{
    // Before the base: its work on the subtree reads the new values.
    for (Entry& entry : entries_) {
        std::string text = entry.condition->getProgressText();
        set(entry.name + "_str", text);
        // Without a value the plain name carries the progress text too. With value "a" and
        // value_false "b" it is "a" or "b" by the check; without value_false a failed check
        // removes the property, so no result of an earlier appearance lingers.
        if (entry.value.empty())
            set(entry.name, text);
        else if (entry.condition->check())
            set(entry.name, entry.value);
        else if (!entry.valueFalse.empty())
            set(entry.name, entry.valueFalse);
        else
            remove(entry.name);
    }
    Widget::willAppear();
}
