#pragma once

#include "core/FactoryObject.h"

// Converts saves written by other products of the line, and saves replaced
// from the cloud. This plain form converts nothing; products register their
// own converter under their game id followed by "SaveConverter".
class SaveConverterCommon : public im::FactoryObject {
public:
    ~SaveConverterCommon() override = default;
    // The saves were just replaced by a downloaded archive.
    virtual void onSavesReplaced() {}
    virtual void convertAllGames() {}
    virtual void convertProductSaves() {}
};
