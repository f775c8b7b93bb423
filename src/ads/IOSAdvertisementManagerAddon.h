#pragma once

#include "core/FactoryObject.h"

// An optional companion of the ad manager, created at its initialisation by
// the factory name "ios_advertisement_manager_addon" and deleted with it.
class IOSAdvertisementManagerAddon : public im::FactoryObject {
public:
    ~IOSAdvertisementManagerAddon() override;
};
