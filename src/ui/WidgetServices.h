#pragma once

class ElementImagesManager2;
class FontManager;
class GroupImagesManager;
class ImageManager;
class LayoutManager;
class Widget;

// What widgets ask of the running program (its caches, registries and
// screens), answered by the program above the toolkit, which installs one
// object of this kind. Every answer may be null. Main thread only.
class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    virtual ImageManager* getImageManager() const = 0;
    virtual FontManager* getFontManager() const = 0;
    virtual LayoutManager* getLayoutManager() const = 0;
    virtual ElementImagesManager2* getElementImagesManager() const = 0;
    virtual GroupImagesManager* getGroupImagesManager() const = 0;
    // The screen shown and in use; null without one.
    virtual Widget* getCurrentScreen() const = 0;
    // The root drawn over every screen.
    virtual Widget* getOverlayRoot() const = 0;

    // The installed object (not owned); null before one is installed.
    static WidgetServices* instance();
    static void setInstance(WidgetServices* services);
};
