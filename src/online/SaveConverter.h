#pragma once

class Config;

// Converts a configuration written by an older line of the product.
class SaveConverter {
public:
    virtual ~SaveConverter();

    // True when `old`, parsed from the user file, is an old-format configuration
    // of this product's line (by Device::getGameID); false for a null store.
    static bool isOldConfig(Config* old);
};
