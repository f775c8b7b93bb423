#include "platform/audio/SoundFactory.h"

#include <atomic>

namespace {

// Installed on the main thread before the set-up thread starts, read by the
// set-up and loader threads.
std::atomic<SoundFactory*> soundFactoryInstance{nullptr};

} // namespace

Sound* SoundFactory::newSound(const std::string&, bool)
{
    return nullptr;
}

Music* SoundFactory::newMusic(const std::string&)
{
    return nullptr;
}

SoundFactory* SoundFactory::instance()
{
    return soundFactoryInstance.load(std::memory_order_acquire);
}

void SoundFactory::setInstance(SoundFactory* factory)
{
    SoundFactory* previous = soundFactoryInstance.exchange(factory, std::memory_order_acq_rel);
    if (previous != factory)
        delete previous;
}
