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

private:
    // The layout's height, below its slots, stretched to the lowest tile or
    // name.
    float rowHeight();
    // The height the layout gives the row; -1 until the first fill.
    float layoutHeight_ = -1.0f;
};
