/*
 * Copying is spelled out because an atomic member has no copy of its own; afterwards both entries
 * point at the same sound object.
 */
#include "platform/audio/SoundInfo.h"

SoundInfo::SoundInfo(const SoundInfo& other)
    : path(other.path), volume(other.volume), loop(other.loop), preload(other.preload),
      sound_(other.getSound())
{
}

SoundInfo& SoundInfo::operator=(const SoundInfo& other)
{
    if (this != &other) {
        path = other.path;
        volume = other.volume;
        loop = other.loop;
        preload = other.preload;
        setSound(other.getSound());
    }
    return *this;
}
