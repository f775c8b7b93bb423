/*
 * Static helpers that keep no state: they work from their arguments and from the shared device,
 * hook and manager instances. A null argument or a missing service ends a call quietly, so a
 * widget can pass the result of one helper straight into the next, as with findImage and
 * showPicture.
 */
#include "ads/PromoWidgetTools.h"

#include "ads/PromoFile.h"
#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/Widget.h"

JImage* PromoWidgetTools::findImage(Widget* root, const std::string& name)
{
    // dynamic_cast of null is null, so a missing child and a child of another class give the same
    // result.
    return root != nullptr ? dynamic_cast<JImage*>(root->findChild(name, true)) : nullptr;
}

Label* PromoWidgetTools::findLabel(Widget* root, const std::string& name)
{
    return root != nullptr ? dynamic_cast<Label*>(root->findChild(name, true)) : nullptr;
}

bool PromoWidgetTools::showPicture(JImage* image, const PromoFile* file)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    if (image == nullptr || file == nullptr || hooks == nullptr || hooks->getImageManager() == nullptr)
        return false;
    ScalingImage* picture = hooks->getImageManager()->getImageByPath(hooks->getDocumentsPath(file->getLocalPath()));
    if (picture == nullptr)
        return false;
    image->setImage(picture);
    return true;
}

void PromoWidgetTools::click(const PromoSlotItem* item, const std::string& event)
{
    if (item == nullptr)
        return;
    // Without a device the link stays closed, but the event below is still sent.
    if (Device* device = Device::instance())
        device->openLink(item->link);
    const PromoLinkTarget target = item->linkTarget();
    PromoManager::instance().sendStat(event, item->link, &target);
}

void PromoWidgetTools::sendShown(const PromoSlotItem* item, const std::string& event)
{
    if (item == nullptr)
        return;
    const PromoLinkTarget target = item->linkTarget();
    PromoManager::instance().sendStat(event, item->link, &target);
}

std::string PromoWidgetTools::itemText(const PromoSlotItem* item)
{
    // The leading space lets a caller append this straight to its own describe text.
    return item != nullptr ? " item=" + std::to_string(item->entryId()) : std::string(" item=-");
}
