#pragma once

#include "menus/NotificationInfo.h"

#include <string>

// A notification whose message takes one value (a package name, a good): the
// first "%s" of the localised message takes the localised value.
class NotificationInfo2 : public NotificationInfo {
public:
    NotificationInfo2() = default;
    NotificationInfo2(const std::string& messageKey, std::string value1, const std::string& icon,
                      const std::string& clickCmd, const std::string& clickParam, const std::string& clickHandler);

    std::string getText() const override;
    bool save(TiXmlNode* node) override;
    bool load(const TiXmlElement* element) override;
    std::string getTagName() const override;
    const std::string& getValue1() const { return value1_; }

private:
    std::string value1_;
};
