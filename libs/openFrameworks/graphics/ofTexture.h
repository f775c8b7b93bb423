#pragma once

#include "graphics/TextureData.h"
#include "graphics/ofBaseDraws.h"
#include "types/ofPoint.h"

// Process-wide texture settings. With the power-of-two flag set, textures are
// allocated with sides rounded up to powers of two.
void ofSetUsePowerOfTwoTextures(bool usePowerOfTwo);
bool ofGetUsePowerOfTwoTextures();
// Whether the GL can take PVRTC-compressed data (GL_IMG_texture_compression_pvrtc);
// without it PVR pictures are decoded on the CPU.
void ofSetPvrtcTextureSupport(bool supported);
bool ofGetPvrtcTextureSupport();
// Stops insetting the texture coordinates of `draw` by one texel (on until called).
void ofDisableTextureEdgeHack();

// Results of allocate (and of image loads).
constexpr int OF_TEXTURE_OK = 0;
constexpr int OF_TEXTURE_OUT_OF_MEMORY = 2;
constexpr int OF_TEXTURE_NO_CONTEXT = 3;

// One OpenGL ES texture with its size bookkeeping and quad drawing. Every
// operation but the bookkeeping needs a current GL context.
class ofTexture : public ofBaseDraws {
public:
    ofTexture() = default;
    ~ofTexture() override;
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;

    // 0 done, 2 GL out of memory (the texture stays unallocated), 3 no texture
    // could be made on this thread (no current GL context).
    int allocate(int width, int height, int internalGlDataType);
    // Uploads data into the allocated texture; refuses data larger than it.
    void loadData(const unsigned char* data, int width, int height, int glDataType, bool compressed = false);

    void draw(float x, float y) override;
    void draw(float x, float y, float width, float height) override;
    // Draws the source rectangle (sx, sy, sw, sh), in data pixels, into the destination rectangle.
    void drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw,
                        float sh);

    float getWidth() override;
    float getHeight() override;
    bool isAllocated() const { return texData.bAllocated; }
    // True when the texture has a name that GL still knows as a texture.
    bool isValid() const;
    // The state record; logs an error when the texture is not allocated.
    TextureData& getTextureData();
    // Data pixels to texture coordinates when allocated; unchanged otherwise.
    void getCoordFromPoint(float& x, float& y) const;

    void setCompression(int mode) { texData.compression = mode; }
    void setCompressedSize(int bytes) { texData.compressedSize = bytes; }
    void setAnchorPercent(float xPct, float yPct) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    // Deletes the GL texture; the name becomes 0 and the texture unallocated.
    void clear();
    // Drops the name without deleting it, for a texture whose GL context is gone.
    void forget();

private:
    void drawQuad(float x, float y, float z, float width, float height, float tx0, float ty0, float tx1, float ty1);

    TextureData texData;
    ofPoint anchor;
    bool bAnchorIsPct = false;
};
