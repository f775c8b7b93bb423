#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A rectangle of whole design units (an image part or a destination).
struct ParticleRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The drawing back end every particle effect draws through.
class ParticleSystemAPI {
public:
    // An image handed out by a back end.
    class Image {
    public:
        virtual ~Image() = default;
        // Design units, truncated; 1 when the object holds no image.
        virtual int getWidth() const = 0;
        virtual int getHeight() const = 0;
        // A copy of the decoded pixels, rows top first, getPixelWidth ×
        // getPixelHeight × getBitsPerPixel / 8 bytes; empty without pixels.
        virtual std::vector<uint8_t> copyPixels() const = 0;
        // 0 without an image.
        virtual int getBitsPerPixel() const = 0;
        // The size of the pixel copy (0 without pixels).
        virtual int getPixelWidth() const = 0;
        virtual int getPixelHeight() const = 0;
    };

    virtual ~ParticleSystemAPI() = default;

    // Null means no image.
    virtual std::unique_ptr<Image> loadImage(const std::string& name, bool keepPixels) = 0;
    // True for an image that holds a loaded picture.
    virtual bool isImageValid(const Image* image) const = 0;
    // 1 additive, any other value alpha blending.
    virtual void setBlendMode(int mode) = 0;
    // Components 0..1: the colour of what is drawn next.
    virtual void setColor(float r, float g, float b, float a) = 0;
    // A plain rectangle with its top-left corner at (x, y).
    virtual void drawRect(int x, int y, int width, int height) = 0;
    // The whole image centred on (x, y).
    virtual void drawImage(Image* image, int x, int y, int width, int height) = 0;
    // The image in the destination centred on its (x, y).
    virtual void drawImagePart(Image* image, const ParticleRect& destination, const ParticleRect& source) = 0;
    // Centred on (x, y), turned by the angle (radians), at its size × scale.
    virtual void drawImageRotated(Image* image, int x, int y, float angle, float scale) = 0;
    virtual void drawImagePartRotated(Image* image, int x, int y, float angle, float scale,
                                      const ParticleRect& source) = 0;
    // Bracket the drawing of one effect.
    virtual void begin() = 0;
    virtual void end() = 0;
};
