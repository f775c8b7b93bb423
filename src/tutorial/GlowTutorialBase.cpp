/*
 * Decides on each appearance whether a glow tutorial starts: the game type must be a light edition
 * and the subclass's configuration key must not read true.
 */
#include "tutorial/GlowTutorialBase.h"

#include "core/Config.h"
#include "core/Device.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

#include <string>

GlowTutorialBase::GlowTutorialBase(const std::string& name) : Widget(name) {}

bool GlowTutorialBase::isLightGameType()
{
    Device* device = Device::instance();
    return device != nullptr && GameFlow::isLightEdition(device->getGameType());
}

bool GlowTutorialBase::isSwitchedOff() const
{
    Config* config = ScreenServices::config();
    // Without a configuration the tutorial counts as not switched off.
    return config != nullptr && config->getBool(getConfigKey());
}

std::string GlowTutorialBase::lightGoodName()
{
    // The default gives "light3", also in a light edition without a configuration.
    uint64_t type = 3;
    Config* config = ScreenServices::config();
    if (isLightGameType() && config != nullptr)
        type = config->getUInt("initgame_params_light_type");
    return "light" + std::to_string(type);
}

void GlowTutorialBase::didAppear()
{
    Widget::didAppear();
    if (isLightGameType() && !isSwitchedOff())
        start();
}
