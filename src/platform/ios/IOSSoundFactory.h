#pragma once

#include "platform/audio/SoundFactory.h"

// Makes mixer-backed sounds and music tracks; never answers null.
class IOSSoundFactory : public SoundFactory {
public:
    Sound* newSound(const std::string& path, bool loop) override;
    Music* newMusic(const std::string& path) override;
};
