/*
 * Holds the one set of callbacks the particle code uses; install replaces it whole, and get and
 * cache read it.
 */
#include "graphics/ParticleServices.h"

namespace {

ParticleServices& installed()
{
    static ParticleServices services;
    return services;
}

} // namespace

void ParticleServices::install(ParticleServices services)
{
    installed() = std::move(services);
}

const ParticleServices& ParticleServices::get()
{
    return installed();
}

ImageManager* ParticleServices::cache()
{
    const ParticleServices& services = installed();
    // Calling an empty std::function would throw, so it is tested first.
    return services.imageCache ? services.imageCache() : nullptr;
}
