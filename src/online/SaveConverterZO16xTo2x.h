#pragma once

#include "online/SaveConverter.h"

// Converts the configuration, found elements and mini-game saves of the
// product's older 1.6 line.
class SaveConverterZO16xTo2x : public SaveConverter {
public:
    bool convert(Config* current, Config* old) override;

    // The old 1.6 configuration, whatever this build's game id.
    static bool isOldConfig(Config* old);

private:
    void importRiruzuSave();
    void importMatchSave();
};
