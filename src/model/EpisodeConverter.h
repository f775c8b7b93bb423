#pragma once

#include "core/FactoryObject.h"

class Game;

// Brings a package state written for an older version of its episode up to the
// episode's version. Products may register converters by name; the default one
// marks the episode's start elements as initial and opens those not opened.
class EpisodeConverter : public im::FactoryObject {
public:
    ~EpisodeConverter() override = default;

    // Must leave the game's episode version equal to its episode's version.
    virtual void convert(Game* game);
};
