#include "online/SaveConverter.h"

#include "core/Config.h"
#include "core/Device.h"

SaveConverter::~SaveConverter() = default;

bool SaveConverter::isOldConfig(Config* old)
{
    Device* device = Device::instance();
    if (old == nullptr || device == nullptr)
        return false;
    std::string gameId = device->getGameID();
    if (old->hasKey("version") || !old->hasKey("max_episode"))
        return false;
    if (gameId == "ZembleOrin")
        return old->hasKey("has_save_princess") && old->hasKey("passed_save_princess");
    return gameId == "ZembleVask";
}
