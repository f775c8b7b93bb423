/*
 * Holds the one out-of-line definition of the addon's defaulted destructor.
 */
#include "ads/IOSAdvertisementManagerAddon.h"

IOSAdvertisementManagerAddon::~IOSAdvertisementManagerAddon() = default;
