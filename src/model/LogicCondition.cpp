/*
 * Builds the conditions of an episode script into a map by id, picks the one to act on, and saves
 * and restores progress. In the base class completion is derived from the done flags of the
 * commands, so reset, setCompleted and a restored save all work by changing those flags.
 * loadConditions has to fill the map before loadConditionStates runs, because restoring only
 * updates conditions it finds there and creates none.
 */
#include "model/LogicCondition.h"

#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "model/conditions/Initial.h"

#include <cctype>
#include <string>

#include <tinyxml.h>

void LogicCondition::load(const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    if (const char* id = element->Attribute("id"))
        id_ = id;
    loadCommands(element);
}

void LogicCondition::loadCommands(const TiXmlElement* element)
{
    // The element's own command comes before those of its children, and saves without command ids
    // rely on this order when they are matched by position.
    readCommandFromXml(element, commands_);
    readCommandsFromXml("Action", element, commands_);
}

void LogicCondition::saveState(TiXmlElement*) {}

void LogicCondition::loadState(const TiXmlElement*) {}

void LogicCondition::reset()
{
    for (Command& command : commands_)
        command.completed = false;
}

void LogicCondition::setCompleted()
{
    for (Command& command : commands_)
        command.completed = true;
}

bool LogicCondition::isCompleted()
{
    for (const Command& command : commands_)
        if (!command.completed)
            return false;
    return true;
}

bool LogicCondition::check()
{
    return false;
}

std::string LogicCondition::getProgressText()
{
    return std::string();
}

void LogicCondition::finish() {}

void LogicCondition::skip() {}

namespace logic_condition_detail {

// A saved "completed": true for a complete unsigned decimal number other than 0.
bool readCompleted(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    // The scan goes on after a nonzero digit, so "1x" is false, while "007" is true and "00"
    // false. No number is built, so a long text cannot overflow.
    bool nonZero = false;
    for (const char* p = text; *p != '\0'; ++p) {
        // isdigit is undefined for negative values other than EOF, which a plain char can hold;
        // hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        nonZero = nonZero || *p != '0';
    }
    return nonZero;
}

} // namespace logic_condition_detail

void loadConditions(ConditionMap& conditions, const TiXmlElement* actions)
{
    if (actions == nullptr)
        return;
    unsigned index = 0;
    // The index also advances when a child is skipped: an unnamed third child is "_2" even if the
    // first two were dropped.
    for (const TiXmlElement* child = actions->FirstChildElement("Condition"); child != nullptr;
         child = child->NextSiblingElement("Condition"), ++index) {
        const char* className = child->Attribute("class");
        if (className == nullptr)
            continue;
        std::unique_ptr<LogicCondition> condition(im::Factory::create<LogicCondition>(className));
        if (!condition)
            continue;
        condition->load(child);
        if (condition->getId().empty())
            condition->setId("_" + std::to_string(index));
        std::string id = condition->getId();
        // try_emplace does not take the pointer when the id is present, so a duplicate is still
        // owned here and is freed at the end of this pass.
        conditions.try_emplace(id, std::move(condition));
    }
}

void deleteConditions(ConditionMap& conditions)
{
    conditions.clear();
}

LogicCondition* findActiveCondition(const ConditionMap& conditions)
{
    for (const auto& [id, condition] : conditions) {
        // The test runs only for conditions that are not completed, and the search ends at the
        // first that holds, so later ones are not tested in this call.
        if (condition->isCompleted())
            continue;
        if (condition->check())
            return condition.get();
    }
    return nullptr;
}

void resetConditions(ConditionMap& conditions, bool onlyInitial)
{
    for (auto& [id, condition] : conditions) {
        // The cast also matches classes derived from Initial.
        if (!onlyInitial || dynamic_cast<Conditions::Initial*>(condition.get()) != nullptr)
            condition->reset();
    }
}

void saveConditionStates(const ConditionMap& conditions, TiXmlElement* actions)
{
    if (actions == nullptr)
        return;
    for (const auto& [id, condition] : conditions) {
        TiXmlElement* saved = xmlAppendElement(actions, "Condition");
        saved->SetAttribute("id", id.c_str());
        condition->saveState(saved);
        for (const Command& command : condition->getCommands()) {
            TiXmlElement* state = xmlAppendElement(saved, "Command");
            // The attribute is left out rather than written empty, because the loader takes its
            // presence on the first "Command" as the sign to match by id.
            if (!command.id.empty())
                state->SetAttribute("id", command.id.c_str());
            state->SetAttribute("completed", command.completed ? "1" : "0");
        }
    }
}

void loadConditionStates(ConditionMap& conditions, const TiXmlElement* actions)
{
    using logic_condition_detail::readCompleted;
    if (actions == nullptr)
        return;
    unsigned index = 0;
    for (const TiXmlElement* saved = actions->FirstChildElement("Condition"); saved != nullptr;
         saved = saved->NextSiblingElement("Condition"), ++index) {
        const char* idText = saved->Attribute("id");
        if (idText == nullptr)
            continue;
        // An empty saved id gets the same kind of name that loadConditions gives, from the index
        // among all "Condition" children.
        std::string id = *idText != '\0' ? std::string(idText) : "_" + std::to_string(index);
        auto found = conditions.find(id);
        if (found == conditions.end())
            continue;
        LogicCondition& condition = *found->second;
        // The subclass state comes first, so the saved done flags are applied on top of whatever
        // it sets.
        condition.loadState(saved);
        std::vector<Command>& commands = condition.getCommands();

        const TiXmlElement* first = saved->FirstChildElement("Command");
        if (first != nullptr && first->Attribute("id") != nullptr) {
            for (const TiXmlElement* state = first; state != nullptr; state = state->NextSiblingElement("Command")) {
                const char* commandId = state->Attribute("id");
                const char* completed = state->Attribute("completed");
                if (commandId == nullptr || completed == nullptr)
                    continue;
                for (Command& command : commands) {
                    if (command.id == commandId) {
                        command.completed = readCompleted(completed);
                        break;
                    }
                }
            }
        } else {
            size_t position = 0;
            // Ends with the shorter list: of three saved flags for two commands the third is
            // ignored, and with one saved flag the second command keeps its value. An entry
            // without "completed" still uses up its position.
            for (const TiXmlElement* state = first; state != nullptr && position < commands.size();
                 state = state->NextSiblingElement("Command"), ++position) {
                if (const char* completed = state->Attribute("completed"))
                    commands[position].completed = readCompleted(completed);
            }
        }
    }
}
