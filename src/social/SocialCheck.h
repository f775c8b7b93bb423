#pragma once

#include "ui/JButton.h"

#include <string>

// A two-state button bound to one social network (XML attribute "social_id"):
// "ON" or "OFF". It starts at every appearance from the network's connection
// and switches at touch-down.
class SocialCheck : public JButton {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    bool touchDown(const ofPoint& point) override;

    // Whether the device offers the network: Facebook only where it can sign
    // in; the others as the layout shows them.
    bool isOffered() const;

    const std::string& getSocialId() const { return socialId_; }
    void setSocialId(const std::string& id) { socialId_ = id; }

private:
    std::string socialId_;
};
