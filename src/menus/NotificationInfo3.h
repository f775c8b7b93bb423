#pragma once

#include "menus/NotificationInfo.h"

#include <string>

// A notification whose message takes two values (a first-visit present's
// texts), put into its first two "%s" in order.
class NotificationInfo3 : public NotificationInfo {
public:
    NotificationInfo3() = default;
    NotificationInfo3(const std::string& messageKey, std::string value1, std::string value2, const std::string& icon,
                      const std::string& clickCmd, const std::string& clickParam, const std::string& clickHandler);

    std::string getText() const override;
    bool save(TiXmlNode* node) override;
    bool load(const TiXmlElement* element) override;
    std::string getTagName() const override;
    const std::string& getValue1() const { return value1_; }
    const std::string& getValue2() const { return value2_; }

private:
    std::string value1_;
    std::string value2_;
};
