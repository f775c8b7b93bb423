/*
 * Holds three application callbacks in file-level pointers and forwards each query to its own one,
 * with a fallback while that pointer is null.
 */
#include "animation/AnimationServices.h"

namespace {

AnimationServices::CurrentScreen gCurrentScreen = nullptr;
AnimationServices::AspectPath gAspectPath = nullptr;
AnimationServices::ImageCache gImageCache = nullptr;

} // namespace

void AnimationServices::install(CurrentScreen currentScreen, AspectPath aspectPath, ImageCache imageCache)
{
    // A later call replaces all three, and a null argument brings back the fallback for that query
    // alone.
    gCurrentScreen = currentScreen;
    gAspectPath = aspectPath;
    gImageCache = imageCache;
}

Widget* AnimationServices::currentScreen()
{
    return gCurrentScreen != nullptr ? gCurrentScreen() : nullptr;
}

std::string AnimationServices::aspectPath(const std::string& relative)
{
    return gAspectPath != nullptr ? gAspectPath(relative) : relative;
}

ImageManager* AnimationServices::imageCache()
{
    return gImageCache != nullptr ? gImageCache() : nullptr;
}
