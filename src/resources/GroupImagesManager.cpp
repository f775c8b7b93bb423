/*
 * Builds a lookup from group name to icon region and colour out of a figure description. Loading
 * parses the XML, fetches each sheet through the image cache and converts pixel rectangles to
 * design units; the getters then only read the map. Sheets obtained from the cache are kept by
 * path and released together in the destructor.
 */
#include "resources/GroupImagesManager.h"

#include "addons/ofxXmlSettings.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "resources/FigureDescription.h"
#include "resources/ImageManager.h"
#include "graphics/ScreenScaler.h"

#include <algorithm>

GroupImagesManager::~GroupImagesManager()
{
    if (cache_ != nullptr)
        for (const auto& [path, image] : sheets_)
            cache_->releaseImage(path);
}

void GroupImagesManager::load(const std::string& path)
{
    // Set before anything can fail, so a missing file also counts as loaded.
    loaded_ = true;
    std::string text;
    Device* device = Device::instance();
    if (device == nullptr || !device->readResource(path, text))
        return;
    ofxXmlSettings xml;
    if (!xml.loadFromBuffer(text))
        return;
    FigureColours colours;
    const FigureDescription description = readFigureDescription(xml, &colours);
    float pixelScale = ScreenScaler::instance().getPixelScale();
    // Written as a negated test so that NaN falls back to 1 as well as zero and negative values.
    if (!(pixelScale > 0.0f))
        pixelScale = 1.0f;
    for (const auto& [sheet, layers] : description) {
        ScalingImage* image = getSheetImage("groups/" + sheet);
        for (const auto& [name, layer] : layers) {
            // At a pixel scale of 2, a 128 pixel cell becomes 64 design units.
            const ofRectangle rect(layer.rect.x / pixelScale, layer.rect.y / pixelScale, layer.rect.width / pixelScale,
                                   layer.rect.height / pixelScale);
            maxSize_.x = std::max(maxSize_.x, rect.width);
            maxSize_.y = std::max(maxSize_.y, rect.height);
            auto colour = colours.find(name);
            GroupImageRecord record;
            record.region = ImageRegion(image, rect);
            record.color = colour != colours.end() ? colour->second : 0xFFFFFFFFu;
            // emplace keeps an existing record, and the description is ordered by path, so the
            // first sheet wins; the maximum size above still counts the ignored duplicate.
            groups_.emplace(name, record);
        }
    }
}

ImageRegion GroupImagesManager::getGroupRegion(const std::string& group) const
{
    auto found = groups_.find(group);
    return found != groups_.end() ? found->second.region : ImageRegion();
}

uint32_t GroupImagesManager::getGroupColor(const std::string& group) const
{
    auto found = groups_.find(group);
    return found != groups_.end() ? found->second.color : 0xFFFFFFFFu;
}

ScalingImage* GroupImagesManager::getSheetImage(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto held = sheets_.find(path);
    if (held != sheets_.end())
        return held->second;
    const ServiceHooks* hooks = ServiceHooks::instance();
    ImageManager* cache = hooks != nullptr ? hooks->getImageManager() : nullptr;
    // The destructor releases every sheet through one cache, so a sheet from a different cache is
    // refused.
    if (cache == nullptr || (cache_ != nullptr && cache != cache_))
        return nullptr;
    ScalingImage* image = cache->getImage(path, false);
    // A failed lookup is not remembered, so the next call for this path asks the cache again.
    if (image == nullptr)
        return nullptr;
    cache_ = cache;
    sheets_.emplace(path, image);
    return image;
}
