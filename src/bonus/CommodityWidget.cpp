/*
 * Shows one good and holds at most one image cache reference, for the icon on display.
 * setCommodity takes a reference for the new icon and gives the old one back, while didDisappear
 * and the destructor return what is still held. heldIcon_ records that debt, so releaseIcon may
 * run repeatedly without releasing twice.
 */
#include "bonus/CommodityWidget.h"

#include "resources/ImageManager.h"
#include "shop/Commodity.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <string>

CommodityWidget::~CommodityWidget()
{
    endLiveness();
    releaseIcon();
}

void CommodityWidget::releaseIcon()
{
    if (heldIcon_.empty())
        return;
    if (ImageManager* cache = WidgetServices::imageCache())
        cache->releaseImage(heldIcon_);
    heldIcon_.clear();
}

void CommodityWidget::setCommodity(Commodity* commodity, int64_t amount)
{
    commodity_ = commodity;
    amount_ = amount;
    if (commodity == nullptr)
        return;
    if (JImage* image = findChildAs<JImage>("img", true)) {
        const std::string& icon = commodity->getInfo().getIcon();
        ImageManager* cache = WidgetServices::imageCache();
        // Taken before the old reference is released, so setting the same icon again never leaves
        // it unreferenced in between.
        ScalingImage* picture = cache != nullptr && !icon.empty() ? cache->getImage(icon) : nullptr;
        // The reference of the icon shown so far goes back once the new one is held.
        releaseIcon();
        if (picture != nullptr)
            heldIcon_ = icon;
        image->setImage(picture);
    }
    const std::string& name = commodity->getName();
    bool directOnly = name == "light1" || name == "light2" || name == "light3";
    if (Label* label = findChildAs<Label>("amount", !directOnly))
        label->setText(false, std::to_string(amount));
}

void CommodityWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += " good=" + (commodity_ != nullptr ? commodity_->getName() : std::string("-"));
    out += " icon=" + (heldIcon_.empty() ? std::string("-") : heldIcon_);
}

void CommodityWidget::didDisappear()
{
    if (commodity_ != nullptr) {
        if (JImage* image = findChildAs<JImage>("img", true)) {
            // The picture leaves the widget before its reference goes back to the cache.
            image->clearImage();
            releaseIcon();
        }
    }
    commodity_ = nullptr;
}
