#pragma once

#include "menus/NotificationInfo.h"
#include "model/LogicReactionInfo.h"
#include "ui/JButtonDelegate.h"
#include "ui/ScrollView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JButton;
class NotificationLogItem;
class ReactionLogItem;

// The log of the current package (layout tag "ReactionLogWidget"): its last
// reactions and the notification log's messages, by time, the newest at the
// bottom and in view. Built anew at every appearance from copies (the
// reactions, and per notification its time, text, icon and click fields), and
// emptied at every disappearance; it never changes while shown. Opening it
// sets the notification log's count of new entries to 0.
class BaseReactionLogWidget : public ScrollView, public JButtonDelegate {
public:
    BaseReactionLogWidget();
    ~BaseReactionLogWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didAppear() override;
    void didDisappear() override;

    void buttonPressed(JButton* /*button*/) override {}
    void buttonClicked(JButton* button) override { onItemClicked(button); }

    virtual void onItemClicked(JButton* item) = 0;
    virtual void addReactionItem(const LogicReactionInfo* reaction) = 0;
    virtual void configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction) = 0;

    void addNotificationItem(const NotificationInfo& notification, const std::string& text);
    void fillNotificationItem(NotificationLogItem* item, const NotificationInfo& notification,
                              const std::string& text);

    const std::string& getReactionItemXml() const { return reactionItemXml_; }
    const std::string& getNotificationItemXml() const { return notificationItemXml_; }

protected:
    // The depth of the items among the log's children.
    static constexpr int kItemZ = 100;

    // Deletes every item; each gives back the icon it took.
    void releaseIcons();

private:
    // One line of the log: a reaction copy or a notification copy.
    struct Entry {
        int64_t time = 0;
        bool isReaction = false;
        size_t index = 0;
    };
    struct NotificationCopy {
        NotificationInfo info;
        std::string text;
    };

    std::string reactionItemXml_;
    std::string notificationItemXml_;
    std::vector<LogicReactionInfo> reactions_;
    std::vector<NotificationCopy> notifications_;
    std::vector<Entry> entries_;
};
