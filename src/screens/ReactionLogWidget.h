#pragma once

#include "screens/BaseReactionLogWidget.h"

class JButton;
class LogicReactionInfo;
class ReactionLogItem;

// Layout tag "ReactionLogWidget": the log with reaction items of the layout
// file "reaction_item_xml".
class ReactionLogWidget : public BaseReactionLogWidget {
public:
    // Only reaction items react: sharing, where the device and the settings
    // allow it (nothing while no share box exists).
    void onItemClicked(JButton* item) override;
    void addReactionItem(const LogicReactionInfo* reaction) override;
    void configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction) override;
};
