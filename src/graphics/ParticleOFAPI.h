#pragma once

#include "graphics/ParticleSystemAPI.h"

class ScalingImage;

// Particles drawn at once through the drawing state layer, with images from
// the image cache below "particles/".
class ParticleOFAPI : public ParticleSystemAPI {
public:
    // An image of the image cache under its name; holds nothing when the
    // cache has no such picture or the name was refused.
    class OFImage : public ParticleSystemAPI::Image {
    public:
        OFImage(const std::string& name, ScalingImage* image) : name_(name), image_(image) {}
        // Gives the picture back to the image cache.
        ~OFImage() override;
        OFImage(const OFImage&) = delete;
        OFImage& operator=(const OFImage&) = delete;

        int getWidth() const override;
        int getHeight() const override;
        std::vector<uint8_t> copyPixels() const override;
        int getBitsPerPixel() const override;
        int getPixelWidth() const override;
        int getPixelHeight() const override;

        const std::string& getName() const { return name_; }
        ScalingImage* getImage() const { return image_; }

    private:
        std::string name_;
        ScalingImage* image_ = nullptr;
    };

    // The cache name of a sprite or mask name of an effect file: without a
    // leading "data/particles/", below "particles/", folded; empty when it
    // would leave the data folder.
    static std::string imageCacheName(const std::string& name);

    std::unique_ptr<Image> loadImage(const std::string& name, bool keepPixels) override;
    bool isImageValid(const Image* image) const override;
    void setBlendMode(int mode) override;
    void setColor(float r, float g, float b, float a) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawImage(Image* image, int x, int y, int width, int height) override;
    void drawImagePart(Image* image, const ParticleRect& destination, const ParticleRect& source) override;
    void drawImageRotated(Image* image, int x, int y, float angle, float scale) override;
    void drawImagePartRotated(Image* image, int x, int y, float angle, float scale,
                              const ParticleRect& source) override;
    void begin() override {}
    void end() override {}

protected:
    // The cache picture of a back-end image; null when it holds none.
    static ScalingImage* pictureOf(const Image* image);
};
