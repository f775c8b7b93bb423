#pragma once

#include "screens/ScreenServices.h"

// The widgets' and screens' services answered by the current application
// (nulls while there is none).
class ApplicationServices : public ScreenServices {
public:
    // Installs the one object of this kind as the widget services.
    static void install();

    ImageManager* getImageManager() const override;
    FontManager* getFontManager() const override;
    LayoutManager* getLayoutManager() const override;
    ElementImagesManager2* getElementImagesManager() const override;
    GroupImagesManager* getGroupImagesManager() const override;
    Widget* getCurrentScreen() const override;
    Widget* getOverlayRoot() const override;
    GameFlow* getGameFlow() const override;
};
