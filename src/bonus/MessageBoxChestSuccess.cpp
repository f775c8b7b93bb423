/*
 * Displays a prize that setPrize stored beforehand, since the children are filled once, as the box
 * appears. Without a good only the amount is written. The icon's cache reference is taken in
 * willAppear, noted in iconTaken_ and given back in didDisappear.
 */
#include "bonus/MessageBoxChestSuccess.h"

#include "resources/ImageManager.h"
#include "shop/Commodity.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <string>

MessageBoxChestSuccess::MessageBoxChestSuccess() : JMessageBox(kLayoutFile) {}

void MessageBoxChestSuccess::setPrize(Commodity* good, uint64_t amount)
{
    good_ = good;
    amount_ = amount;
}

void MessageBoxChestSuccess::willAppear()
{
    JMessageBox::willAppear();
    setButtonDelegate(this, true);
    if (Label* amount = findChildAs<Label>("amount", true))
        amount->setText(false, std::to_string(amount_));
    if (good_ == nullptr)
        return;
    ImageManager* images = WidgetServices::imageCache();
    JImage* image = findChildAs<JImage>("img", true);
    // An icon already held is not fetched again, so two appearances in a row take one reference.
    if (image != nullptr && images != nullptr && iconTaken_.empty()) {
        ScalingImage* icon = images->getImage(good_->getInfo().getIcon());
        image->setImage(icon);
        if (icon != nullptr)
            iconTaken_ = good_->getInfo().getIcon();
    }
    if (Label* text = findChildAs<Label>("text", true))
        text->setText(true, good_->getInfo().getLongDesc());
}

void MessageBoxChestSuccess::didDisappear()
{
    if (!iconTaken_.empty()) {
        // Detached before the reference goes back, so the image no longer uses a picture the cache
        // may drop.
        if (JImage* image = findChildAs<JImage>("img", true))
            image->setImage(nullptr);
        if (ImageManager* images = WidgetServices::imageCache())
            images->releaseImage(iconTaken_);
        iconTaken_.clear();
    }
    JMessageBox::didDisappear();
}

void MessageBoxChestSuccess::onButtonClicked(JButton* button)
{
    if (button != nullptr)
        dismiss();
}
