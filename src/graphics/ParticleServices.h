#pragma once

#include <functional>
#include <string>

class ImageManager;

// What the particle code asks of the running program: its image cache, and the
// file path of a name below the resolution folders (the preferred level). The
// application installs them; without them there are no pictures and no effect
// files.
struct ParticleServices {
    std::function<ImageManager*()> imageCache;
    std::function<std::string(const std::string&)> resolutionPath;

    static void install(ParticleServices services);
    static const ParticleServices& get();
    // The image cache, or null.
    static ImageManager* cache();
};
