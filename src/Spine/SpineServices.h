#pragma once

#include <string>

class ImageManager;

// What the skeleton widget asks of the running application: resolution and
// data paths and the image cache. The application installs them when it is
// made; until then paths are the names themselves and there is no cache.
class SpineServices {
public:
    using ResolutionPath = std::string (*)(const std::string& relative, int level);
    using DataPath = std::string (*)(const std::string& relative);
    using ImageCache = ImageManager* (*)();

    static void install(ResolutionPath resolutionPath, DataPath dataPath, ImageCache imageCache);

    static std::string resolutionPath(const std::string& relative, int level);
    static std::string dataPath(const std::string& relative);
    static ImageManager* imageCache();
};
