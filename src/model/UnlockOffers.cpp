/*
 * Defines the destructor out of line; derived classes supply the offers.
 */
#include "model/UnlockOffers.h"

UnlockOffers::~UnlockOffers() = default;
