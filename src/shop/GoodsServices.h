#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Commodity;
class Config;
class NotificationInfo;

// What the goods ask of the program around them: the configuration that holds
// their amounts, the frame's clock, a sound, the notification log and the
// registry's lookup. The application installs them before any good exists;
// without them the goods read no configuration and the clock is the wall clock.
struct GoodsServices {
    std::function<Config*()> config;
    std::function<int64_t()> now;
    std::function<void(const std::string& sound)> playSound;
    // Takes ownership of the entry.
    std::function<void(NotificationInfo* entry)> addNotification;
    std::function<Commodity*(const std::string& name)> findCommodity;
};

// Installed on the main thread before the set-up thread starts.
void setGoodsServices(GoodsServices services);
const GoodsServices& goodsServices();
