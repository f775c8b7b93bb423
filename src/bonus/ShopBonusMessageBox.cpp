/*
 * Shows a bonus as up to three goods spread over the height of the content area, or as a single
 * picture for unlimited mana. On appearing, the box chooses one of the two views; the pack view
 * places each good's slot, fills its icon and texts, and hides the slots left over. Icons are
 * references taken from the image cache, and their names are kept so that each is given back once.
 * The pack and the flags must be set before the box appears, and dismissing drops the pack.
 */
#include "bonus/ShopBonusMessageBox.h"

#include "bonus/BonusPack.h"
#include "core/EventDispatcher.h"
#include "core/TextFormat.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityDisableRepetitions.h"
#include "shop/CommodityFrameDotted.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <cstdint>
#include <string>

namespace {

// Takes the hours, a colour for the colon and the minutes: 24 hours fill in 24, ffffffff and 00.
const char* const kBuiltInHoursFormat = "%d{{color=%08x}}:{{/color}}%02d";

void shopBonusSetText(Widget* parent, const char* name, const std::string& text)
{
    // Looks at direct children only, so each slot finds its own "pos_desc" and "pos_amount", not
    // those of another widget below it.
    if (Label* label = parent->findChildAs<Label>(name, false))
        label->setText(false, text);
}

} // namespace

ShopBonusMessageBox::ShopBonusMessageBox(const std::string& layoutFile) : JMessageBox(layoutFile)
{
    setXmlFile(layoutFile.empty() ? kDefaultLayoutFile : layoutFile);
}

ShopBonusMessageBox::~ShopBonusMessageBox()
{
    endLiveness();
    releaseIcons();
}

std::string ShopBonusMessageBox::hoursText(int64_t amount)
{
    std::string format = ScreenServices::text("TIMER_HOURS_MINUTES");
    if (format.empty())
        format = kBuiltInHoursFormat;
    return formatText(format, static_cast<int>(amount), 0xFFFFFFFFu, 0);
}

std::string ShopBonusMessageBox::amountText(const std::string& key, int64_t amount)
{
    return formatText(ScreenServices::text(key), std::to_string(amount));
}

void ShopBonusMessageBox::releaseIcons()
{
    ImageManager* cache = WidgetServices::imageCache();
    for (const std::string& icon : heldIcons_) {
        if (cache != nullptr)
            cache->releaseImage(icon);
    }
    // Emptied after releasing, so a second call, as from the destructor, gives nothing back twice.
    heldIcons_.clear();
}

void ShopBonusMessageBox::willAppear()
{
    JMessageBox::willAppear();
    closeButton_.reset(findChildAs<JButton>("close", true));
    if (JButton* close = closeButton_.get())
        close->setDelegate(this);
    if (unlimited)
        showUnlimited();
    else
        showBonusPack();
}

// Leaves the Text "message" as it is; only the pack view writes `messageText`.
void ShopBonusMessageBox::showUnlimited()
{
    Widget* content = findChild("bonus_content", true);
    if (content == nullptr)
        return;
    if (Widget* picture = content->findChild("pos_unlim", true))
        picture->setVisible(true);
    for (int i = 1; i <= 3; ++i) {
        if (JImage* slot = content->findChildAs<JImage>("pos_" + std::to_string(i), true))
            slot->setVisible(false);
    }
}

void ShopBonusMessageBox::showBonusPack()
{
    Widget* content = findChild("bonus_content", true);
    if (content == nullptr)
        return;
    sendNamedEvent("play_pos_1_anim", EventValue(this));
    // Without a pack the count is 0, and the second loop hides all three slots.
    size_t count = bonusPack != nullptr ? bonusPack->items.size() : 0;
    float height = content->getFrame().height;
    // If the box appears again, the references of the earlier showing are given back before new
    // ones are taken.
    releaseIcons();
    for (size_t i = 1; i <= count; ++i) {
        JImage* slot = content->findChildAs<JImage>("pos_" + std::to_string(i), true);
        if (slot == nullptr)
            continue;
        const BonusPackItem& item = bonusPack->items[i - 1];
        ofRectangle frame = slot->getFrame();
        // Centres slot i on i parts of count + 1. With a height of 300, two goods and slots 60
        // high, the tops are 300 / 3 * 1 - 30 = 70 and 300 / 3 * 2 - 30 = 170.
        frame.y = height / static_cast<float>(count + 1) * static_cast<float>(i) - frame.height / 2.0f;
        slot->setFrame(frame);
        fillGood(slot, item);
    }
    // With two goods this hides "pos_3" alone.
    for (size_t i = count + 1; i <= 3; ++i) {
        if (JImage* slot = content->findChildAs<JImage>("pos_" + std::to_string(i), true))
            slot->setVisible(false);
    }
    if (Widget* picture = content->findChild("pos_unlim", true))
        picture->setVisible(false);
    if (Label* message = findChildAs<Label>("message", true))
        message->setText(false, messageText);
}

// `item` must be an element of `bonusPack->items` and not a copy, since its address gives the
// position used in the event name.
void ShopBonusMessageBox::fillGood(JImage* slot, const BonusPackItem& item)
{
    Commodity* good = item.commodity;
    ImageManager* cache = WidgetServices::imageCache();
    const std::string icon = good != nullptr ? good->getInfo().getIcon() : std::string();
    ScalingImage* picture = cache != nullptr && !icon.empty() ? cache->getImage(icon) : nullptr;
    // Only an image really received is noted, so releases match the references taken.
    if (picture != nullptr)
        heldIcons_.push_back(icon);
    slot->setImage(picture);
    slot->setVisible(true);
    // The distance from the first item plus 1 is the slot number: the second item sends
    // "play_pos_2_anim".
    sendNamedEvent("play_pos_" + std::to_string(&item - bonusPack->items.data() + 1) + "_anim", EventValue(this));
    // Without a good the slot stays visible, but its texts are not touched.
    if (good == nullptr)
        return;
    const std::string& shortDesc = good->getInfo().getShortDesc();
    // The kind of good decides where the amount goes: these first two kinds put it into the
    // description and clear "pos_amount".
    if (dynamic_cast<CommodityDisableRepetitions*>(good) != nullptr) {
        std::string desc = ScreenServices::text(shortDesc);
        if (item.showAmount)
            desc += " (" + hoursText(item.amount) + ")";
        shopBonusSetText(slot, "pos_desc", desc);
        shopBonusSetText(slot, "pos_amount", "");
    } else if (dynamic_cast<CommodityFrameDotted*>(good) != nullptr) {
        shopBonusSetText(slot, "pos_desc", amountText("SHOP_DOTTED_DESC_2", item.amount));
        shopBonusSetText(slot, "pos_amount", "");
    } else {
        shopBonusSetText(slot, "pos_desc", shortDesc == "SHOP_GRAY_DESC" ? amountText("SHOP_GRAY_DESC_2", item.amount)
                                                                         : ScreenServices::text(shortDesc));
        // An amount of -1 stands for no number, so the text is emptied even when `showAmount` is
        // set.
        shopBonusSetText(slot, "pos_amount",
                         item.amount != -1 && item.showAmount ? std::to_string(item.amount) : std::string());
    }
}

void ShopBonusMessageBox::onButtonClicked(JButton* button)
{
    // Returns before the base handling, which would otherwise answer the click as for any other
    // button.
    if (button != nullptr && button == closeButton_.get()) {
        dismiss();
        return;
    }
    JMessageBox::onButtonClicked(button);
}

void ShopBonusMessageBox::dismiss()
{
    // The pack is destroyed here, so nothing may use its items after dismissing.
    bonusPack.reset();
    paid = false;
    JMessageBox::dismiss();
}
