/*
 * Builds the line afresh from the device each time the widget is about to appear, so nothing is
 * cached here.
 */
#include "shop/ProductID.h"

#include "core/Device.h"
#include "ui/Label.h"

std::string buildProductIdLine()
{
    Device* device = Device::instance();
    // Five slashes separate six empty fields, the same shape as with a device.
    if (device == nullptr)
        return "/////";
    return device->getVersion() + "/" + Device::getRevision() + "/" + device->getGameTypeName() + "/" +
           device->getShortGameID() + device->getShortGameVariant() + "/" + device->getPlatform() + "/" +
           device->getUDID();
}

void ProductID::willAppear()
{
    Widget::willAppear();
    refresh();
}

void ProductID::refresh()
{
    if (Label* value = findChildAs<Label>("value", true))
        value->setText(false, buildProductIdLine());
}
