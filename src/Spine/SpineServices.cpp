/*
 * Forwards path and image cache requests to three installed function pointers, falling back to the
 * unchanged name or a null cache when one is not set.
 */
#include "Spine/SpineServices.h"

namespace {

SpineServices::ResolutionPath gResolutionPath = nullptr;
SpineServices::DataPath gDataPath = nullptr;
SpineServices::ImageCache gImageCache = nullptr;

} // namespace

// Replaces all three at once; passing null brings back that service's fallback.
void SpineServices::install(ResolutionPath resolutionPath, DataPath dataPath, ImageCache imageCache)
{
    gResolutionPath = resolutionPath;
    gDataPath = dataPath;
    gImageCache = imageCache;
}

std::string SpineServices::resolutionPath(const std::string& relative, int level)
{
    return gResolutionPath != nullptr ? gResolutionPath(relative, level) : relative;
}

std::string SpineServices::dataPath(const std::string& relative)
{
    return gDataPath != nullptr ? gDataPath(relative) : relative;
}

ImageManager* SpineServices::imageCache()
{
    return gImageCache != nullptr ? gImageCache() : nullptr;
}
