#pragma once

#include "core/Command.h"
#include "core/FactoryObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// A condition of an episode script: a test and an ordered list of commands, each
// with its done flag. Subclasses are created by class name through the object
// factory; this base tests false and has no state of its own to save.
class LogicCondition : public im::FactoryObject {
public:
    ~LogicCondition() override = default;

    // The "id" attribute when present, then the commands.
    virtual void load(const TiXmlElement* element);
    // The element itself when it carries "cmd", then one command per "Action" child.
    virtual void loadCommands(const TiXmlElement* element);
    // Subclasses add their own attributes to their saved "Condition" element.
    virtual void saveState(TiXmlElement* element);
    virtual void loadState(const TiXmlElement* element);
    // Every command not done.
    virtual void reset();
    // Every command done.
    virtual void setCompleted();
    // True when every command is done (also when there is none).
    virtual bool isCompleted();
    virtual bool check();
    virtual std::string getProgressText();
    virtual void finish();
    // Marks a tutorial step finished without showing it; nothing here.
    virtual void skip();

    const std::string& getId() const { return id_; }
    void setId(const std::string& id) { id_ = id; }
    std::vector<Command>& getCommands() { return commands_; }
    const std::vector<Command>& getCommands() const { return commands_; }

protected:
    std::string id_;
    std::vector<Command> commands_;
};

// The conditions of an episode by id, ordered byte-wise ("_10" before "_2").
using ConditionMap = std::map<std::string, std::unique_ptr<LogicCondition>>;

// Adds the "Condition" children of an "Actions" element. Children without
// "class", or whose class the factory does not make as a condition, are
// skipped; an unnamed condition is called "_" and its index among all
// "Condition" children; a condition whose id is already present is dropped.
void loadConditions(ConditionMap& conditions, const TiXmlElement* actions);
void deleteConditions(ConditionMap& conditions);
// The first condition in id order that is not completed and whose test holds,
// or null.
LogicCondition* findActiveCondition(const ConditionMap& conditions);
// Resets every condition, or with `onlyInitial` only the "initial" ones.
void resetConditions(ConditionMap& conditions, bool onlyInitial);
// Appends one "Condition" per condition, with its state and its commands' done
// flags, to the save file's "Actions" element.
void saveConditionStates(const ConditionMap& conditions, TiXmlElement* actions);
// Restores what saveConditionStates wrote: done flags by command id when the
// save has ids, else by position.
void loadConditionStates(ConditionMap& conditions, const TiXmlElement* actions);
