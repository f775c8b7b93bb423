/*
 * Makes one entry's sound on a separate thread and sets the finished flag last, even when load
 * returns early.
 */
#include "platform/audio/SoundLoader.h"

#include "core/JMutexLock.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundFactory.h"
#include "platform/audio/SoundInfo.h"

SoundLoader::~SoundLoader()
{
    waitForThread();
}

void SoundLoader::threadedFunction()
{
    load();
    finished_.store(true, std::memory_order_release);
}

void SoundLoader::load()
{
    // A sound made before this loader started is not played again.
    if (entry_->getSound())
        return;
    JMutexLock lock(entry_->mutex);
    // Looked up again under the mutex, since another loader may have stored the sound meanwhile.
    BaseSound* sound = entry_->getSound();
    if (!sound) {
        SoundFactory* factory = SoundFactory::instance();
        Sound* made = factory ? factory->newSound(entry_->path, entry_->loop) : nullptr;
        if (!made)
            return;
        // The volume is set before the sound is published, because players read the pointer
        // without this mutex.
        made->setPlaybackVolume(entry_->volume);
        entry_->setSound(made);
        sound = made;
    }
    if (playAfterLoading_)
        sound->play();
}
