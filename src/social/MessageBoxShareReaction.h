#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <string>

class BaseReactionLogItem;
class LogicReactionInfo;

// The box that shares one reaction ("reaction_line") on every network whose
// switch is on ("facebook_button", "twitter_button", "googleplus_button",
// "winshare_button", each with the children "ON" and "OFF") when the player
// answers yes. It is its own dialog delegate; its opener keeps it and shows
// it again for every share.
class MessageBoxShareReaction : public JMessageBox, public DialogDelegate {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_share_reaction.xml";

    MessageBoxShareReaction();

    void willAppear() override;
    void onButtonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // The reaction to share, shown by the reaction line (whose own touches stop).
    void setReaction(const LogicReactionInfo& reaction);
    // The network whose switch starts on; empty: every switch starts on.
    void setPreferredNetwork(const std::string& network) { preferredNetwork_ = network; }
    const std::string& getPreferredNetwork() const { return preferredNetwork_; }
    // Queues the box with yes and no.
    void show();

    // Whether a switch is shown and on.
    bool isSwitchOn(const std::string& button);

private:
    BaseReactionLogItem* reactionLine();

    std::string preferredNetwork_;
};
