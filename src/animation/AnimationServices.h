#pragma once

#include <string>

class ImageManager;
class Widget;

// What the keyframe and SWF animation players ask of the running
// application: the current screen, the full path of a file named below the
// chosen aspect folder, and the image cache. The application installs them
// when it is made; until then the answers are none, the name itself and none.
class AnimationServices {
public:
    using CurrentScreen = Widget* (*)();
    using AspectPath = std::string (*)(const std::string& relative);
    using ImageCache = ImageManager* (*)();

    static void install(CurrentScreen currentScreen, AspectPath aspectPath, ImageCache imageCache);

    static Widget* currentScreen();
    static std::string aspectPath(const std::string& relative);
    static ImageManager* imageCache();
};
