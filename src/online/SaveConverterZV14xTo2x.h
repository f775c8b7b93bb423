#pragma once

#include "online/SaveConverter.h"

// Converts the configuration and found elements of the sibling product's
// older 1.4 line.
class SaveConverterZV14xTo2x : public SaveConverter {
public:
    bool convert(Config* current, Config* old) override;

    // The old 1.4 configuration, whatever this build's game id.
    static bool isOldConfig(Config* old);
};
