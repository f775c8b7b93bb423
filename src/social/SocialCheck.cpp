/*
 * Starts a check from its network's current connection each time it appears and lets a touch flip
 * it without contacting the network.
 */
#include "social/SocialCheck.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "social/SocialManager.h"

void SocialCheck::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JButton::loadFromXml(xmlPath, element);
    socialId_ = xmlAttrString(element, "social_id", std::string());
}

void SocialCheck::willAppear()
{
    JButton::willAppear();
    setState(SocialManager::instance().isConnected(socialId_) ? "ON" : "OFF");
}

bool SocialCheck::isOffered() const
{
    if (socialId_ != "facebook")
        return true;
    Device* device = Device::instance();
    return device != nullptr && device->hasFacebookSupport();
}

bool SocialCheck::touchDown(const ofPoint& point)
{
    if (!JButton::touchDown(point))
        return false;
    // Flips the state alone; the next willAppear reads the connection again and overwrites the
    // player's choice.
    setState(getState() == "ON" ? "OFF" : "ON");
    return true;
}
