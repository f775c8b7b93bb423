// Feeds bytes to the particle effect loader as an effect file, then updates the
// effect ten times by random steps and draws it into a back end that records
// nothing, after each update. Sprites and masks come from a back end with a
// few pictures (one with pixels, one whose copy is smaller than its design
// size) and null for other names.
#include "../tests/support/NullDevice.cpp"

#include "graphics/ParticleEffect.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/ParticleSystemAPI.h"
#include "math/ofMath.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzEffectDevice : public NullDevice {
public:
    std::string input;
    bool readResource(const std::string&, std::string& out) override
    {
        out = input;
        return true;
    }
};

class FuzzImage : public ParticleSystemAPI::Image {
public:
    FuzzImage(int w, int h, int pw, int ph, int bits) : w_(w), h_(h), pw_(pw), ph_(ph), bits_(bits) {}
    int getWidth() const override { return w_; }
    int getHeight() const override { return h_; }
    std::vector<uint8_t> copyPixels() const override
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(pw_) * static_cast<size_t>(ph_) *
                                    static_cast<size_t>(bits_ / 8));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 37u);
        return pixels;
    }
    int getBitsPerPixel() const override { return bits_; }
    int getPixelWidth() const override { return pw_; }
    int getPixelHeight() const override { return ph_; }

private:
    int w_, h_, pw_, ph_, bits_;
};

class FuzzBackEnd : public ParticleSystemAPI {
public:
    std::unique_ptr<Image> loadImage(const std::string& name, bool) override
    {
        if (name.find("spot") != std::string::npos)
            return std::make_unique<FuzzImage>(16, 16, 16, 16, 32);
        if (name.find("strip") != std::string::npos)
            return std::make_unique<FuzzImage>(64, 16, 32, 8, 32);
        if (name.find("mask") != std::string::npos)
            return std::make_unique<FuzzImage>(24, 12, 12, 6, 8);
        return nullptr;
    }
    bool isImageValid(const Image* image) const override { return image != nullptr; }
    void setBlendMode(int) override {}
    void setColor(float, float, float, float) override {}
    void drawRect(int, int, int, int) override {}
    void drawImage(Image*, int, int, int, int) override {}
    void drawImagePart(Image*, const ParticleRect&, const ParticleRect&) override {}
    void drawImageRotated(Image*, int, int, float, float) override {}
    void drawImagePartRotated(Image*, int, int, float, float, const ParticleRect&) override {}
    void begin() override {}
    void end() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEffectDevice* device = [] {
        auto* d = new FuzzEffectDevice;
        Device::setInstance(d);
        return d;
    }();
    device->input.assign(reinterpret_cast<const char*>(data), size);
    ParticleEffectLoader::clearCache();
    FuzzBackEnd api;
    std::unique_ptr<ParticleEffect> effect = ParticleEffectLoader::load("fuzz.ps", api);
    if (!effect)
        return 0;
    ofSeedRandom(static_cast<int>(size));
    for (int i = 0; i < 10; ++i) {
        effect->update(ofRandomuf() * 50.0f);
        effect->draw(api, i % 2 == 0);
    }
    // A second copy from the cache, stopped and run out.
    std::unique_ptr<ParticleEffect> copy = ParticleEffectLoader::load("fuzz.ps", api);
    copy->update(3.0f);
    copy->stopEmitting();
    copy->update(1000.0f);
    copy->clearParticles();
    ParticleEffectLoader::clearCache();
    return 0;
}
