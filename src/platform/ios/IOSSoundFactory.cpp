/*
 * Allocates a new IOSSound or IOSMusic per call and keeps no pointer to it.
 */
#include "platform/ios/IOSSoundFactory.h"

#include "platform/ios/IOSMusic.h"
#include "platform/ios/IOSSound.h"

Sound* IOSSoundFactory::newSound(const std::string& path, bool loop)
{
    return new IOSSound(path, loop);
}

Music* IOSSoundFactory::newMusic(const std::string& path)
{
    return new IOSMusic(path);
}
