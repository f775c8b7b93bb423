#pragma once

#include "graphics/ImagePixels.h"
#include "graphics/ofBaseImage.h"
#include "graphics/ofTexture.h"

#include <string>

struct FIBITMAP;

// Results of loadImage.
constexpr int OF_IMAGE_LOADED = 0;
constexpr int OF_IMAGE_NOT_LOADED = 1;
constexpr int OF_IMAGE_OUT_OF_MEMORY = 2;
constexpr int OF_IMAGE_NO_TEXTURE = 3;

// The largest width or height of a picture we decode.
constexpr int kImageMaxSide = 8192;

// An image decoded by FreeImage from a file or a memory buffer into a pixel
// store, optionally shrunk while loading, uploaded to its own texture, and
// able to rebuild that texture after the GL context was lost. PNG, JPEG,
// JPEG 2000, WebP and PVR (4-bit PVRTC) pictures load; other formats never
// reach a decoder. Loading may run on a thread with its own GL context; an
// image is used by one thread at a time.
class ofImage : public ofBaseImage {
public:
    ofImage();
    ~ofImage() override;
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;

    void draw(float x, float y) override;
    void draw(float x, float y, float width, float height) override;
    float getHeight() override;
    float getWidth() override;
    void setAnchorPercent(float xPct, float yPct) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;
    void setUseTexture(bool useTexture) override;
    // The texture; warns when it is not allocated.
    ofTexture& getTextureReference() override;

    // 0 loaded, 1 not loaded, 2 GL out of memory, 3 no texture could be made on
    // this thread (the pixels are kept: a later load on the GL thread only makes
    // the texture). A name whose file-name part has no "." gets ".png"; the path
    // goes through ofToDataPath.
    virtual int loadImage(const std::string& path, bool freePixels = false);
    // The same from a buffer holding a whole file; `name` is remembered for
    // reloading. 2 also when the buffer cannot be opened as a memory stream.
    virtual int loadImage(const std::string& name, const std::string& buffer, bool freePixels);
    // A text literal as the buffer would otherwise choose the downscale form below.
    int loadImage(const std::string& name, const char* buffer, bool freePixels) = delete;
    // Rebuilds pixels and texture after the GL context was lost.
    virtual void reload();
    unsigned char* getPixels() override;

    // loadImage shrinking the decoded pixels by `downscale` (1: no shrinking).
    int loadImage(const std::string& path, bool freePixels, float downscale);

    // Uploads the pixel store to the texture and copies its facts to the image.
    void update();
    void drawSubsection(float x, float y, float width, float height, float sx, float sy, float sw, float sh);
    void drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw,
                        float sh);
    // Frees the pixels and deletes the texture.
    void clear();

    int getBitsPerPixel() const { return bpp; }
    int getImageType() const { return type; }
    bool isLoaded() const { return bLoaded; }
    const ImagePixels& getPixelStore() const { return myPixels; }
    const std::string& getFileName() const { return fileName; }

protected:
    int bpp = 0;
    int width = 0;
    int height = 0;
    int type = OF_IMAGE_UNDEFINED;
    std::string fileName;
    bool bFreePixels = false;
    bool bLoaded = false;
    ImagePixels myPixels;
    bool bUseTexture = true;
    ofTexture tex;

private:
    bool decodeFile(const std::string& path);
    int decodeBuffer(const std::string& buffer);
    // Fills the store from a decoded bitmap of `format`.
    bool storeBitmap(FIBITMAP* bitmap, int format);
    bool storePvr(FIBITMAP* bitmap);
    bool storePlain(FIBITMAP* bitmap, bool swapRedBlue);
    bool shrink(float downscale);
    // Allocation and upload after decoding.
    int makeTexture();
    bool reserve(int width, int height, int bitsPerPixel, size_t size);
    void freePixels();
    void forgetSizes();
};
