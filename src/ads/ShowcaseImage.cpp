/*
 * Picks the loader for a showcase picture by its local flag and hands the result to the named
 * image. Nothing is touched until path, root, target and image manager are all there.
 */
#include "ads/ShowcaseImage.h"

#include "ads/UniverseImageRef.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "resources/ImageManager.h"
#include "ui/JImage.h"
#include "ui/Widget.h"

void ShowcaseImage::setShowcaseImage(Widget* container, const std::string& name, const UniverseImageRef& image,
                                     Widget* searchRoot)
{
    Widget* root = searchRoot != nullptr ? searchRoot : container;
    if (image.path.empty() || root == nullptr)
        return;
    auto* target = root->findChildAs<JImage>(name, true);
    ServiceHooks* hooks = ServiceHooks::instance();
    ImageManager* images = hooks != nullptr ? hooks->getImageManager() : nullptr;
    if (target == nullptr || images == nullptr)
        return;
    ScalingImage* picture = nullptr;
    if (image.local) {
        picture = images->getImageByPath(image.path);
        const float scale = ScreenScaler::instance().getPixelScale();
        if (picture != nullptr && image.path.find("@2x") == std::string::npos && scale > 1.0f)
            picture->setScale(scale);
    }
    else {
        picture = images->getImage(image.path);
    }
    // A picture that did not load is passed on as null; there is no early return for it.
    target->setImage(picture);
    target->setAutoSize(true);
}
