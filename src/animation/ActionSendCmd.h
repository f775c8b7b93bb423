#pragma once

#include "animation/Action.h"
#include "core/Command.h"

// Dispatches one command to the handler registered under its handler name
// ("EfxSendCmd"), once per start, in the first update after its delay; an
// empty command word sends nothing. Finishes then, whatever its duration.
class ActionSendCmd : public Action {
public:
    // An empty command.
    ActionSendCmd();
    ~ActionSendCmd() override;

    void apply(float value) override;
    // EffectorWidget::load; then the command: "handler", "cmd", "tag", "param"
    // (always the first parameter, empty when missing) and the "value" of each
    // "Param" child that has one. Always true.
    bool load(const TiXmlElement* element) override;

    // Copies the whole record.
    void setCommand(const Command& command) { command_ = command; }
    const Command& getCommand() const { return command_; }

private:
    Command command_;
};
