#pragma once

#include "screens/BaseReactionLogWidget.h"

#include <memory>

class JButton;
class LogicReactionInfo;
class MessageBoxShareReaction;
class ReactionLogItem;

// Layout tag "ReactionLogWidget": the log with reaction items of the layout
// file "reaction_item_xml".
class ReactionLogWidget : public BaseReactionLogWidget {
public:
    ReactionLogWidget();
    ~ReactionLogWidget() override;

    // Only reaction items react: sharing the item's reaction in the share box
    // (made at the first click, kept), where the device and the settings allow it.
    void onItemClicked(JButton* item) override;
    MessageBoxShareReaction* getShareBox() const { return shareBox_.get(); }
    void addReactionItem(const LogicReactionInfo* reaction) override;
    void configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction) override;

private:
    std::unique_ptr<MessageBoxShareReaction> shareBox_;
};
