#pragma once

#include "core/JTime.h"

#include <ctime>

// Helpers that several of the application's source files share.
namespace applicationdetail {

// The processor time the frame clock reads.
inline JTime processorTime()
{
    return JTime::fromSeconds(static_cast<double>(std::clock()) / 1000000.0);
}

// Installs, and takes back, the answers the toolkit and the menus ask of the
// application (they include nothing above their own layers).
void installLayerServices();
void removeLayerServices();
// Gives the game flow its access to the goods (ApplicationGoods.cpp).
void installGoodsHooks();

} // namespace applicationdetail
