#pragma once

// Something that holds pixel bytes.
class ofBaseHasPixels {
public:
    virtual ~ofBaseHasPixels() = default;
    virtual unsigned char* getPixels() = 0;
};
