#pragma once

#include "menus/NotificationInfo.h"

#include <string>

// A notification with three values put into its message; only log files make
// them (nothing in the game adds one), and they are kept as read.
class NotificationInfo4 : public NotificationInfo {
public:
    NotificationInfo4() = default;

    std::string getText() const override;
    bool save(TiXmlNode* node) override;
    bool load(const TiXmlElement* element) override;
    std::string getTagName() const override;
    const std::string& getValue1() const { return value1_; }
    const std::string& getValue2() const { return value2_; }
    const std::string& getValue3() const { return value3_; }

private:
    std::string value1_;
    std::string value2_;
    std::string value3_;
};
