#pragma once

class ofTexture;

// Something that owns a texture.
class ofBaseHasTexture {
public:
    virtual ~ofBaseHasTexture() = default;
    virtual ofTexture& getTextureReference() = 0;
    virtual void setUseTexture(bool useTexture) = 0;
};
