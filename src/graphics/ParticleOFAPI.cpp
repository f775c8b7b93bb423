/*
 * Draws particle sprites at once through the ofGraphics calls, with pictures looked up in the
 * program's image cache. A requested name becomes a cache name below "particles/", and the picture
 * found under it is wrapped in an OFImage, whose destructor releases it by that same name. The
 * image calls take the abstract Image, recover the picture with a checked cast and draw nothing
 * when there is none. They hand design units to ScalingImage, which applies the pixel scale
 * itself; only the rotated path has to scale its own translation.
 */
#include "graphics/ParticleOFAPI.h"

#include "core/PathUtils.h"
#include "core/Rounding.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "utils/ofUtils.h"

#include <cstring>

#include <fmt/format.h>

namespace {

const std::string kDataPrefix = "data/particles/";

// The program's image cache, or null.
ImageManager* particleImageCache()
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getImageManager() : nullptr;
}

} // namespace

ParticleOFAPI::OFImage::~OFImage()
{
    // An object without a picture got nothing from the cache, so it has nothing to give back.
    if (image_ == nullptr)
        return;
    // The cache is looked up anew here, so an image destroyed when no cache is available just
    // skips the release.
    if (ImageManager* cache = particleImageCache())
        cache->releaseImage(name_);
}

int ParticleOFAPI::OFImage::getWidth() const
{
    // This is the design size, not the pixel count: 101 pixels at effective scale 1 and pixel
    // scale 2 measure 50.5, cut to 50.
    return image_ != nullptr ? truncToInt(image_->getWidth()) : 1;
}

int ParticleOFAPI::OFImage::getHeight() const
{
    return image_ != nullptr ? truncToInt(image_->getHeight()) : 1;
}

std::vector<uint8_t> ParticleOFAPI::OFImage::copyPixels() const
{
    if (image_ == nullptr)
        return {};
    const ImagePixels& store = image_->getPixelStore();
    if (store.pixels == nullptr || store.bCompressed || store.width <= 0 || store.height <= 0)
        return {};
    // Widening before multiplying keeps large sizes from overflowing int. A 4 × 2 picture at 32
    // bits needs 32 bytes; a depth below 8 bits gives 0 and so an empty result.
    const size_t bytes = static_cast<size_t>(store.width) * static_cast<size_t>(store.height) *
                         static_cast<size_t>(store.bitsPerPixel / 8);
    // The copy must not read past the stored buffer, whatever the dimensions claim.
    if (bytes == 0 || bytes > store.size)
        return {};
    return std::vector<uint8_t>(store.pixels, store.pixels + bytes);
}

int ParticleOFAPI::OFImage::getBitsPerPixel() const
{
    return image_ != nullptr ? image_->getBitsPerPixel() : 0;
}

int ParticleOFAPI::OFImage::getPixelWidth() const
{
    return image_ != nullptr ? image_->getPixelStore().width : 0;
}

int ParticleOFAPI::OFImage::getPixelHeight() const
{
    return image_ != nullptr ? image_->getPixelStore().height : 0;
}

std::string ParticleOFAPI::imageCacheName(const std::string& name)
{
    std::string relative = name;
    // Both "data/particles/fire.png" and "fire.png" end up as "particles/fire.png"; the prefix is
    // removed once at most.
    if (relative.compare(0, kDataPrefix.size(), kDataPrefix) == 0)
        relative.erase(0, kDataPrefix.size());
    // Containment is tested on the folded path, so the string checked is exactly the one the cache
    // is asked for.
    std::string folded = resolvePath(std::string(), "particles/" + relative);
    return isContainedRelativePath(folded) ? folded : std::string();
}

std::unique_ptr<ParticleSystemAPI::Image> ParticleOFAPI::loadImage(const std::string& name, bool keepPixels)
{
    std::string cacheName = imageCacheName(name);
    if (cacheName.empty()) {
        ofLog(OF_LOG_ERROR, fmt::format("particle image {} leaves the data folder; refused", name));
        // Refused names and missing pictures still yield an object, not null, so callers must ask
        // isImageValid.
        return std::make_unique<OFImage>(name, nullptr);
    }
    ImageManager* cache = particleImageCache();
    ScalingImage* image = cache != nullptr ? cache->getImage(cacheName, keepPixels) : nullptr;
    return std::make_unique<OFImage>(cacheName, image);
}

ScalingImage* ParticleOFAPI::pictureOf(const Image* image)
{
    // The cast gives null for a null pointer and for another back end's image alike, so callers
    // need only test the result.
    const auto* own = dynamic_cast<const OFImage*>(image);
    return own != nullptr ? own->getImage() : nullptr;
}

bool ParticleOFAPI::isImageValid(const Image* image) const
{
    return pictureOf(image) != nullptr;
}

void ParticleOFAPI::setBlendMode(int mode)
{
    if (mode == 1)
        ofEnableAdditiveBlending();
    else
        ofEnableAlphaBlending();
}

void ParticleOFAPI::setColor(float r, float g, float b, float a)
{
    // Maps 0..1 to 0..255, so 0.2 becomes 51. Nothing is clamped here; the range is the caller's
    // to keep.
    ofSetColor(roundToInt(r * 255.0f), roundToInt(g * 255.0f), roundToInt(b * 255.0f), roundToInt(a * 255.0f));
}

void ParticleOFAPI::drawRect(int x, int y, int width, int height)
{
    ofRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

void ParticleOFAPI::drawImage(Image* image, int x, int y, int width, int height)
{
    ScalingImage* picture = pictureOf(image);
    if (picture == nullptr)
        return;
    // Turns the centre into the top-left corner. The half size is a whole number, so width 5 at x
    // 10 starts at 8; long long keeps the subtraction from overflowing near the limits of int.
    picture->draw(static_cast<float>(static_cast<long long>(x) - width / 2),
                  static_cast<float>(static_cast<long long>(y) - height / 2), static_cast<float>(width),
                  static_cast<float>(height));
}

void ParticleOFAPI::drawImagePart(Image* image, const ParticleRect& destination, const ParticleRect&)
{
    // The destination's x and y are the centre, since drawImage centres on them.
    drawImage(image, destination.x, destination.y, destination.width, destination.height);
}

void ParticleOFAPI::drawImageRotated(Image* image, int x, int y, float angle, float scale)
{
    ScalingImage* picture = pictureOf(image);
    if (picture == nullptr)
        return;
    const float ps = ScalingImage::getPixelScale();
    // Uses the truncated design size: a picture 50.5 wide counts as 50, so scale 0.5 gives 25.
    const float w = static_cast<float>(image->getWidth()) * scale;
    const float h = static_cast<float>(image->getHeight()) * scale;
    ofPushMatrix();
    // Translating before rotating makes the picture turn about (x, y). ofTranslate takes matrix
    // units, hence the pixel scale here but not on w and h, which draw scales itself.
    ofTranslate(static_cast<float>(x) * ps, static_cast<float>(y) * ps, 0.0f);
    // The factor converts radians to the degrees ofRotate takes (π/2 gives 90), and the negative z
    // axis reverses the direction of the turn.
    ofRotate(static_cast<float>(angle * 57.29577951308232), 0.0f, 0.0f, -1.0f);
    picture->draw(-w / 2.0f, -h / 2.0f, w, h);
    ofPopMatrix();
}

void ParticleOFAPI::drawImagePartRotated(Image* image, int x, int y, float angle, float scale, const ParticleRect&)
{
    drawImageRotated(image, x, y, angle, scale);
}
