#pragma once

#include "screens/BaseReactionLogItem.h"

#include <string>

class Widget;

// Layout tag "ReactionLogItem".
class ReactionLogItem : public BaseReactionLogItem {
public:
    void setReaction(const LogicReactionInfo& reaction) override;
    void setElementImage(Widget* slot, const std::string& element) override;
    // Empties the direct children "1" to "5" and the held reaction.
    void clearSlots();
};
