#pragma once

#include "model/TimeHolder.h"

#include <string>

// STAND-IN for the notification log's entries until the menus land: one entry
// of the in-game notification log, a message key, an icon and what a click on
// it runs, stamped at construction with the reactions' clock. Its owner
// completes it.
class NotificationInfo : public TimeHolder {
public:
    NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd, std::string clickParam,
                     std::string clickHandler);
    // Every value, the time included; a copy of a kind that fills values into
    // its text is a plain notification.
    NotificationInfo(const NotificationInfo& other);
    NotificationInfo& operator=(const NotificationInfo& other);
    ~NotificationInfo() override;

    // The localised message (the key itself without a string table).
    virtual std::string getText() const;
    const std::string& getMessageKey() const { return messageKey_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getClickCmd() const { return clickCmd_; }
    const std::string& getClickParam() const { return clickParam_; }
    const std::string& getClickHandler() const { return clickHandler_; }
    bool hasClickCmd() const { return !clickCmd_.empty(); }

protected:
    // The text of a key in the current language; the key without a table.
    static std::string localized(const std::string& key);

private:
    std::string messageKey_;
    std::string icon_;
    std::string clickCmd_;
    std::string clickParam_;
    std::string clickHandler_;
};
