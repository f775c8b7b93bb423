/*
 * Turns particle tests into plain data checks. The recording back end writes the drawing calls it
 * receives as lines of text, so a test compares strings instead of pixels, while the XML builders
 * give it effect files with just the attributes it needs. The environment puts a device and an
 * application in the process-wide slots over a temporary folder, and the files a test writes land
 * in the folders that the image cache levels name. Because those slots are shared, one environment
 * must end before the next begins.
 */
#pragma once

// Particle effects in tests: a back end that records what an effect asks of
// it, effect-file text builders, and a data folder with two resolution levels
// for the image-cache back ends and the widget.
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/ParticleEffectLoader.h"
#include "graphics/ParticleSystemAPI.h"
#include "platform/host/PngImage.h"
#include "resources/ImageCacheTestSupport.h"
#include "resources/ImageManager.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

class RecordingParticleAPI : public ParticleSystemAPI {
public:
    // The logical size and the pixel size are separate, so a test can describe an image whose
    // stored pixels are denser than its nominal size. The defaults give a 1 × 1 image without
    // pixel data.
    struct Picture {
        int width = 1;
        int height = 1;
        int pixelWidth = 0;
        int pixelHeight = 0;
        int bitsPerPixel = 0;
        std::vector<uint8_t> pixels;
    };

    class RecordedImage : public Image {
    public:
        RecordedImage(std::string name, Picture picture) : name(std::move(name)), picture(std::move(picture)) {}
        int getWidth() const override { return picture.width; }
        int getHeight() const override { return picture.height; }
        std::vector<uint8_t> copyPixels() const override { return picture.pixels; }
        int getBitsPerPixel() const override { return picture.bitsPerPixel; }
        int getPixelWidth() const override { return picture.pixelWidth; }
        int getPixelHeight() const override { return picture.pixelHeight; }
        std::string name;
        Picture picture;
    };

    // Pictures by name; a name not listed gives null when `nullForMissing`,
    // else an image that holds nothing.
    std::map<std::string, Picture> pictures;
    bool nullForMissing = false;
    std::vector<std::string> loads; // "name keep" per loadImage
    // One line per call in call order, so both arguments and sequence can be checked: drawRect(1,
    // 2, 3, 4) adds "rect 1 2 3 4".
    std::vector<std::string> ops;

    std::unique_ptr<Image> loadImage(const std::string& name, bool keepPixels) override
    {
        // Logged before the lookup, so a name that yields null still appears in `loads`. The image
        // returned holds its own copy of the picture, and later changes to `pictures` do not reach
        // it.
        loads.push_back(name + (keepPixels ? " keep" : ""));
        auto found = pictures.find(name);
        if (found == pictures.end())
            return nullForMissing ? nullptr : std::make_unique<RecordedImage>(name, Picture{});
        return std::make_unique<RecordedImage>(name, found->second);
    }
    // The empty image made for an unlisted name counts as valid too; null alone does not.
    bool isImageValid(const Image* image) const override { return image != nullptr; }
    void setBlendMode(int mode) override { ops.push_back(fmt::format("blend {}", mode)); }
    void setColor(float r, float g, float b, float a) override
    {
        ops.push_back(fmt::format("color {} {} {} {}", r, g, b, a));
    }
    void drawRect(int x, int y, int w, int h) override { ops.push_back(fmt::format("rect {} {} {} {}", x, y, w, h)); }
    void drawImage(Image* image, int x, int y, int w, int h) override
    {
        ops.push_back(fmt::format("image {} {} {} {} {}", nameOf(image), x, y, w, h));
    }
    void drawImagePart(Image* image, const ParticleRect& d, const ParticleRect& s) override
    {
        // The destination comes first and the source follows the word "src", so swapped rectangles
        // show in the text.
        ops.push_back(fmt::format("part {} {} {} {} {} src {} {} {} {}", nameOf(image), d.x, d.y, d.width, d.height,
                                  s.x, s.y, s.width, s.height));
    }
    void drawImageRotated(Image* image, int x, int y, float angle, float scale) override
    {
        ops.push_back(fmt::format("rotated {} {} {} {} {}", nameOf(image), x, y, angle, scale));
    }
    void drawImagePartRotated(Image* image, int x, int y, float angle, float scale, const ParticleRect&) override
    {
        // The source rectangle is not recorded, so the text is the same as for drawImageRotated.
        ops.push_back(fmt::format("rotated {} {} {} {} {}", nameOf(image), x, y, angle, scale));
    }
    void begin() override { ops.push_back("begin"); }
    void end() override { ops.push_back("end"); }

    // The operations that start with `prefix`.
    std::vector<std::string> opsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& op : ops) {
            // An operation shorter than the prefix is compared as a whole and does not match; an
            // empty prefix matches everything.
            if (op.compare(0, prefix.size(), prefix) == 0)
                out.push_back(op);
        }
        return out;
    }

private:
    static std::string nameOf(const Image* image)
    {
        // The cast gives null both for a null image and for one that another back end made, and
        // either is logged as "?".
        const auto* recorded = dynamic_cast<const RecordedImage*>(image);
        return recorded != nullptr ? recorded->name : std::string("?");
    }
};

// One emitter element; each argument holds the attributes of its section.
inline std::string emitterXml(const std::string& general, const std::string& visual, const std::string& moving = "",
                              const std::string& physics = "", const std::string& walls = "")
{
    // Unlike the other arguments, `walls` is placed between the tags of GravityAndPhisic, so it
    // must hold whole child elements, not attributes.
    return fmt::format("<ParticleEmitter><GeneralSettings {}/><VisualParams {}/><MovingAandDynamic {}/>"
                       "<GravityAndPhisic {}>{}</GravityAndPhisic></ParticleEmitter>",
                       general, visual, moving, physics, walls);
}

// Several emitters are passed as one `body`, their emitterXml results joined end to end.
inline std::string effectXml(const std::string& body, const std::string& rootAttributes = "")
{
    return fmt::format("<Effect {}>{}</Effect>", rootAttributes, body);
}

// A device that loads pictures as the platform does and counts resource reads.
class ParticleDevice : public LoadingDevice {
public:
    int reads = 0;
    bool readResource(const std::string& path, std::string& out) override
    {
        // Raised before the read is tried, so a read that fails counts as well.
        ++reads;
        return LoadingDevice::readResource(path, out);
    }
};

// A data folder with the levels "hi" (scale 1) and "lo" (scale 2), a 1024 × 768
// design at pixel scale 1, and an empty effect cache.
class ParticleEnvironment {
public:
    ParticleEnvironment() : device_(new ParticleDevice)
    {
        Device::setInstance(device_);
        Application::setInstance(&application_);
        application_.setDataRoot(dir_.path());
        application_.setDocumentsRoot(dir_.file("documents"));
        ScreenScaler& scaler = ScreenScaler::instance();
        // The scaler is a singleton and may still hold values from earlier code, so it is reset
        // before the design size goes in.
        scaler.reset();
        scaler.setDesignSize(1024, 768);
        scaler.setPixelScale(1.0f);
        // The folder names must match the `level` that tests pass to write(): write("hi", "a.ps",
        // text) stores resolution/hi/a.ps.
        cache().setResolution(0, ImageResolution{"hi", 1.0f});
        cache().setResolution(1, ImageResolution{"lo", 2.0f});
        ParticleEffectLoader::clearCache();
    }
    ~ParticleEnvironment()
    {
        // The shared state is cleared here in the body, while the members still exist; afterwards
        // the application slot no longer points at application_, which is about to be destroyed.
        ParticleEffectLoader::clearCache();
        ScreenScaler::instance().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    // A copy's destructor would clear the shared slots while the first environment still relied on
    // them.
    ParticleEnvironment(const ParticleEnvironment&) = delete;
    ParticleEnvironment& operator=(const ParticleEnvironment&) = delete;

    Application& application() { return application_; }
    ImageManager& cache() { return *application_.getImageManager(); }
    ParticleDevice& device() { return *device_; }

    // Writes a file below a level folder ("hi" or "lo"); returns its full path.
    std::string write(const std::string& level, const std::string& name, const std::string& content)
    {
        return dir_.write("resolution/" + level + "/" + name, content);
    }
    // An RGBA picture filled with one colour, with optional single pixels set.
    std::string writePng(const std::string& level, const std::string& name, uint32_t width, uint32_t height,
                         std::array<uint8_t, 4> fill,
                         const std::vector<std::pair<uint32_t, uint32_t>>& opaque = {})
    {
        // The cast comes first so that the product is computed as size_t and not in 32 bits.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
            std::copy(fill.begin(), fill.end(), pixels.begin() + static_cast<long>(i));
        // Listed pixels become opaque white whatever the fill is. Coordinates are not checked and
        // must lie inside the picture; (1, 2) in a picture 4 wide starts at byte (2 * 4 + 1) * 4 =
        // 36.
        for (auto [x, y] : opaque) {
            size_t at = (static_cast<size_t>(y) * width + x) * 4;
            pixels[at] = pixels[at + 1] = pixels[at + 2] = pixels[at + 3] = 255;
        }
        std::string png;
        PngImage::encode(width, height, 4, pixels, png);
        return write(level, name, png);
    }

private:
    // Declared first so that it is destroyed last: the folder is still there while application_
    // shuts down.
    TempDir dir_;
    ParticleDevice* device_;
    Application application_;
};
