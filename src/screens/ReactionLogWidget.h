#pragma once

#include "menus/NotificationInfo.h"
#include "model/LogicReactionInfo.h"
#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"
#include "ui/ScrollView.h"

#include <cstdint>
#include <string>
#include <vector>

class ReactionLogItem;
class NotificationLogItem;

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

class ReactionLogWidget : public BaseReactionLogWidget {
public:
    // Only reaction items react: sharing, where the device and the settings
    // allow it (nothing while no share box exists).
    void onItemClicked(JButton* item) override;
    void addReactionItem(const LogicReactionInfo* reaction) override;
    void configureItem(ReactionLogItem* item, const LogicReactionInfo& reaction) override;
};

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

// Layout tag "ReactionLogItem".
class ReactionLogItem : public BaseReactionLogItem {
public:
    void setReaction(const LogicReactionInfo& reaction) override;
    void setElementImage(Widget* slot, const std::string& element) override;
    // Empties the direct children "1" to "5" and the held reaction.
    void clearSlots();
};

// One notification of the log: the icon on "1" (fitted into its frame), the
// text on "2" (moved into the icon's place when the icon is missing), the
// click command on the button "clicker". It holds exactly the one picture it
// took from the image cache, given back when it is reset or deleted.
class NotificationLogItem : public Widget {
public:
    NotificationLogItem();
    ~NotificationLogItem() override;
    // " time=T".
    void describe(std::string& out) const override;

    // Empties the slots "1" to "5", gives back the icon and takes the values.
    void reset(const NotificationInfo& notification);
    // The icon of the path on the image, fitted into its frame; false (and no
    // picture) when it cannot be had.
    bool setIconFitted(JImage* image, const std::string& path);
    const NotificationInfo& getNotification() const { return info_; }
    const std::string& getHeldIcon() const { return heldIcon_; }

private:
    void releaseIcon();

    NotificationInfo info_;
    std::string heldIcon_;
};
