// Store purchases: this device has no store yet, so it answers as a device
// on which payments are not possible.
#include "platform/ios/iOSDevice.h"

bool iOSDevice::canMakePayments()
{
    return false;
}

void iOSDevice::requestProducts(std::vector<InAppItem>*, JMutex*, std::function<void()>) {}

int iOSDevice::getProductsState()
{
    return 1;
}

void iOSDevice::restorePurchases(std::vector<InAppPurchase>*, JMutex*, std::function<void(bool)>) {}

bool iOSDevice::hasSystemBank()
{
    return false;
}

void iOSDevice::showSystemBank() {}

bool iOSDevice::hasInAppSupport()
{
    return false;
}

bool iOSDevice::hasNonConsumableInApps()
{
    return false;
}

bool iOSDevice::buy(const std::string&, PurchaseCallback)
{
    return false;
}

void iOSDevice::completeFreePurchase(const std::string&, const std::string&, PurchaseCallback) {}

void iOSDevice::trackPurchase(const std::string&, const std::string&, int) {}
