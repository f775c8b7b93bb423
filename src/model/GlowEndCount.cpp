/*
 * Keeps the run-out counter in the configuration store, which is looked up again on each call;
 * while there is none, reads give 0 and increments are dropped.
 */
#include "model/GlowEndCount.h"

#include "core/Config.h"
#include "model/ModelServices.h"

namespace {

const char* const kGlowEndCount = "glow_end_count";

Config* config()
{
    ModelServices* services = ModelServices::instance();
    return services != nullptr ? services->getConfig() : nullptr;
}

} // namespace

uint64_t getGlowEndCount()
{
    Config* store = config();
    return store != nullptr ? store->getUInt(kGlowEndCount) : 0;
}

void incrementGlowEndCount()
{
    if (Config* store = config())
        store->setUInt(kGlowEndCount, store->getUInt(kGlowEndCount) + 1);
}
