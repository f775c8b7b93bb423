#pragma once

#include <string>

class Widget;
struct UniverseImageRef;

// Puts a showcase picture into a named image of a screen.
class ShowcaseImage {
public:
    // Nothing when the path is empty or no image of that name lies under the
    // search root (the container when none is given). A local picture comes
    // from its file (drawn at the pixel scale when it is not an "@2x" file),
    // any other through the resolution folders; the image then sizes itself
    // to it.
    static void setShowcaseImage(Widget* container, const std::string& name, const UniverseImageRef& image,
                                 Widget* searchRoot = nullptr);
};
