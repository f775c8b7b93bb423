#pragma once

#include <string>

// One entry of the in-game notification log: a message key, an icon and what a
// click on it runs. Until the log screens exist the log only records its entries.
class NotificationInfo {
public:
    NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd, std::string clickParam,
                     std::string clickHandler);
    virtual ~NotificationInfo();

    const std::string& getMessageKey() const { return messageKey_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getClickCmd() const { return clickCmd_; }
    const std::string& getClickParam() const { return clickParam_; }
    const std::string& getClickHandler() const { return clickHandler_; }
    bool hasClickCmd() const { return !clickCmd_.empty(); }

private:
    std::string messageKey_;
    std::string icon_;
    std::string clickCmd_;
    std::string clickParam_;
    std::string clickHandler_;
};
