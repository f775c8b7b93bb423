#pragma once

#include "model/LogicReactionInfo.h"
#include "ui/JButton.h"

#include <string>

class Widget;

// One reaction of the log: a button whose slots "1", "2", … take the source
// pictures, then the result pictures; its width ends at the last result slot.
class BaseReactionLogItem : public JButton {
public:
    virtual void setReaction(const LogicReactionInfo& reaction) = 0;
    virtual void setElementImage(Widget* slot, const std::string& element) = 0;
    const LogicReactionInfo& getReaction() const { return reaction_; }
    // " time=T".
    void describe(std::string& out) const override;

protected:
    LogicReactionInfo reaction_;
};
