#pragma once

#include <string>

class Sound;
class Music;

// Makes the platform's sounds and music tracks. One process-wide instance,
// installed by the shell at launch; the caller owns what it returns.
class SoundFactory {
public:
    virtual ~SoundFactory() = default;

    virtual Sound* newSound(const std::string& path, bool loop);
    virtual Music* newMusic(const std::string& path);

    // Null until one is installed.
    static SoundFactory* instance();
    // Installs the factory, deleting the previous one when it differs.
    static void setInstance(SoundFactory* factory);
};
