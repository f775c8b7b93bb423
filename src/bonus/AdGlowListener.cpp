/*
 * Turns the answer of a rewarded video into light and then asks whether another video is ready.
 * onEvent() reads the unit count behind the tag prefix, and addLight() multiplies it by the flow's
 * increment and stores the new power.
 */
#include "bonus/AdGlowListener.h"

#include "ads/AdPresenceRequest.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

AdGlowListener::AdGlowListener()
{
    subscribe(kEventAdGlowReturn);
}

AdGlowListener& AdGlowListener::instance()
{
    static AdGlowListener listener;
    return listener;
}

uint64_t AdGlowListener::addUnits(uint64_t power, int64_t units, uint64_t increment)
{
    if (units <= 0)
        return power;
    // Units 3 at an increment of 50 raise a power of 100 to 250. The check above keeps a negative
    // count from turning into a huge unsigned one.
    return saturatingAdd(power, saturatingMul(static_cast<uint64_t>(units), increment));
}

void AdGlowListener::addLight(int64_t units)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr || units <= 0)
        return;
    flow->setLightPower(addUnits(flow->getLightPowerRaw(), units, flow->getLightIncrementRaw()));
}

void AdGlowListener::requestPresence()
{
    AdPresenceRequest query;
    query.name = "glow";
    // The event carries the address of a local, which is valid only until this function returns.
    sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
}

bool AdGlowListener::onEvent(const Event& event)
{
    // Without a game flow the event is left unconsumed and no light is added.
    if (event.name != kEventAdGlowReturn || ScreenServices::gameFlow() == nullptr)
        return false;
    const char* tag = event.data.text();
    if (tag != nullptr) {
        if (std::strncmp(tag, kTagPrefix, std::strlen(kTagPrefix)) != 0) {
            ofLog(OF_LOG_WARNING, "light: a video answer without the glow tag is ignored");
        } else {
            const char* number = tag + std::strlen(kTagPrefix);
            char* end = nullptr;
            errno = 0;
            long long units = std::strtoll(number, &end, 10);
            if (end == number)
                units = 0;
            if (units <= 0)
                ofLog(OF_LOG_WARNING, "light: a video answer of %lld units adds nothing", units);
            else
                addLight(static_cast<int64_t>(units));
        }
    }
    // Asked after each consumed answer, including one without data, with a foreign tag or with no
    // units.
    requestPresence();
    return true;
}
