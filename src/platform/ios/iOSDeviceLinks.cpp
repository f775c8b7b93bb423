// Links, sharing, social login and mail: not offered by this device yet; every
// link is empty and every ability false.
#include "platform/ios/iOSDevice.h"

std::string iOSDevice::getReviewLink()
{
    return std::string();
}

void iOSDevice::openLink(const std::string&) {}

void iOSDevice::sendMail(const std::string&, const std::string&, const std::string&) {}

bool iOSDevice::canSendMail()
{
    return false;
}

bool iOSDevice::canSendHTMLMail()
{
    return false;
}

void iOSDevice::showWebPage(const std::string&) {}

void iOSDevice::connectToFacebook(SocialHandler*) {}

void iOSDevice::rateGame() {}

bool iOSDevice::hasTwitterSupport()
{
    return false;
}

bool iOSDevice::hasFacebookSupport()
{
    return false;
}

bool iOSDevice::hasGooglePlusSupport()
{
    return false;
}

bool iOSDevice::hasSystemShareSupport()
{
    return false;
}

std::string iOSDevice::getFreeGameLink()
{
    return std::string();
}

std::string iOSDevice::getFullGameLink()
{
    return std::string();
}

std::string iOSDevice::getLink(const std::string& name)
{
    return name;
}

std::string iOSDevice::getGiftLink()
{
    return std::string();
}

std::string iOSDevice::getMarketLink()
{
    return std::string();
}

std::string iOSDevice::getInviteImageUrl()
{
    return std::string();
}

std::string iOSDevice::getAllVantrelGamesLink()
{
    return std::string();
}

std::string iOSDevice::getZOLink()
{
    return std::string();
}

std::string iOSDevice::getZVLink()
{
    return std::string();
}

std::string iOSDevice::getZTLink()
{
    return std::string();
}

std::string iOSDevice::getZPLink()
{
    return std::string();
}

std::string iOSDevice::getZMLink()
{
    return std::string();
}

std::string iOSDevice::getZBLink()
{
    return std::string();
}

std::string iOSDevice::getZOFreeLink()
{
    return std::string();
}

std::string iOSDevice::getZVFreeLink()
{
    return std::string();
}

std::string iOSDevice::getZTFreeLink()
{
    return std::string();
}

std::string iOSDevice::getZPFreeLink()
{
    return std::string();
}

std::string iOSDevice::getZMFreeLink()
{
    return std::string();
}

std::string iOSDevice::getZBFreeLink()
{
    return std::string();
}

bool iOSDevice::canOpenScheme(const std::string&)
{
    return false;
}
