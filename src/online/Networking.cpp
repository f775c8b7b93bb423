#include "online/Networking.h"

#include "core/Device.h"
#include "utils/ofUtils.h"

Networking::Networking(NetworkingDelegate* delegate) : delegate_(delegate) {}

std::string Networking::commonQuery()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return std::string();
    return "udid=" + device->getUDID() + "&version=" + device->getVersion() + "&platform=" + device->getPlatform() +
           "&store=" + kStoreTag + "&game_type=" + device->getGameTypeName() + "&game_id=" + device->getGameID() +
           device->getGameVariant();
}

void Networking::requestReward()
{
    ++rewardRequests_;
    ofLog(OF_LOG_VERBOSE, "server: reward request %llu (not sent)", static_cast<unsigned long long>(rewardRequests_));
}
