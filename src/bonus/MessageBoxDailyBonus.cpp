/*
 * Presents the five days of the daily bonus and grants the pack of day_ when the player opens it.
 * The box has two states, told apart by granted_: closed, with all days and their packs on view,
 * and open, with the current day's goods. A click on "open_bonus" or "get_reward" leads through
 * showOpen to fillBonusContent, which fills the places and makes the grant. Packs are looked up
 * through the plan text each time, and the icons taken for the goods are listed in heldIcons_
 * until released.
 */
#include "bonus/MessageBoxDailyBonus.h"

#include "animation/AnimationController.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/DailyBonus.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/JMutexLock.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityDisableRepetitions.h"
#include "shop/CommodityFrameDotted.h"
#include "shop/CommodityManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/LayoutManager.h"
#include "ui/ParticleWidget.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <string>

#include <tinyxml.h>

namespace {

void dailySetVisible(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

bool dailyIsPlaying(Widget* parent, const char* name)
{
    AnimationController* controller = parent != nullptr ? parent->findChildAs<AnimationController>(name, true)
                                                        : nullptr;
    return controller != nullptr && controller->isPlaying();
}

void dailyPlay(Widget* parent, const char* name)
{
    if (AnimationController* controller = parent->findChildAs<AnimationController>(name, true))
        controller->play(true);
}

void dailySetText(Widget* parent, const char* name, bool isId, const std::string& text)
{
    // Looks at direct children only, unlike the helpers above, and leaves a missing label alone.
    if (Label* label = parent->findChildAs<Label>(name, false))
        label->setText(isId, text);
}

} // namespace

MessageBoxDailyBonus::MessageBoxDailyBonus(const std::string& layoutFile) : JMessageBox(layoutFile)
{
    setXmlFile(layoutFile.empty() ? kDefaultLayoutFile : layoutFile);
}

MessageBoxDailyBonus::~MessageBoxDailyBonus()
{
    endLiveness();
    releaseIcons();
}

void MessageBoxDailyBonus::releaseIcons()
{
    ImageManager* cache = WidgetServices::imageCache();
    // One release per entry: two items with the same icon are listed twice and hold two
    // references.
    for (const std::string& icon : heldIcons_) {
        if (cache != nullptr)
            cache->releaseImage(icon);
    }
    heldIcons_.clear();
}

std::shared_ptr<BonusPack> MessageBoxDailyBonus::getPlannedBonusPack(int day)
{
    ScreenServices* services = ScreenServices::instance();
    CommodityManager* registry = services != nullptr ? services->getCommodityManager() : nullptr;
    if (registry == nullptr)
        return nullptr;
    std::string id;
    bool found = false;
    {
        // Held while the plan is read, or drawn if there is none, and parsed; the scope ends it
        // before getBonusPack is called.
        JMutexLock guard(registry->getLock());
        std::string text;
        if (!readDailyBonusPlan(text))
            return nullptr;
        TiXmlDocument document;
        if (!xmlParseDocument(document, text, kDailyBonusPlanFile))
            return nullptr;
        int count = 0;
        for (const TiXmlElement* bonus = document.RootElement()->FirstChildElement("Bonus"); bonus != nullptr;
             bonus = bonus->NextSiblingElement("Bonus")) {
            // Position decides, not an attribute: day 3 is the third Bonus element, and a day
            // below 1 or past the last element finds nothing.
            if (++count == day) {
                id = xmlAttrString(bonus, "id", "");
                found = true;
                break;
            }
        }
    }
    return found ? registry->getBonusPack(id) : nullptr;
}

Widget* MessageBoxDailyBonus::daySlot(int day)
{
    return findChild("day_" + std::to_string(day), true);
}

void MessageBoxDailyBonus::willAppear()
{
    JMessageBox::willAppear();
    if (granted_)
        willAppearOpen();
    else
        willAppearClose();
}

void MessageBoxDailyBonus::arrangeChildren()
{
    // Goes straight to Widget's arrangement, so one of JMessageBox's own would not run.
    Widget::arrangeChildren();
}

void MessageBoxDailyBonus::willAppearClose()
{
    ofLog(OF_LOG_ERROR, "MessageBoxDailyBonus::willAppearClose()");
    dailySetVisible(findChild("open_bonus", true), true);
    dailySetVisible(findChild("get_reward", true), true);
    dailySetVisible(findChild("left", true), false);
    // "left" is hidden for now but gets its delegate here, because showOpen only makes it visible.
    for (const char* name : {"left", "thank_you", "open_bonus", "get_reward"}) {
        if (JButton* button = findChildAs<JButton>(name, true))
            button->setDelegate(this);
    }
    if (Label* title = findChildAs<Label>("daily_bonus", true))
        title->setText(true, "DAILY_BONUS");
    for (int i = 1; i <= kDailyBonusDays; ++i) {
        Widget* slot = daySlot(i);
        if (slot == nullptr)
            continue;
        // With day_ 3, slots 1 and 2 look open and slots 3 to 5 closed.
        dailySetVisible(slot->findChildAs<JImage>("img_open", true), i < day_);
        dailySetVisible(slot->findChildAs<JImage>("img_close", true), i >= day_);
        if (Label* caption = slot->findChildAs<Label>("day_text", true))
            caption->setText(false, formatText(ScreenServices::text(caption->getText()), std::to_string(i)));
    }
    Widget* slot = daySlot(day_);
    Widget* arrow = findChild("arrow", true);
    if (slot != nullptr && arrow != nullptr) {
        ofRectangle place = slot->getFrame();
        ofRectangle frame = arrow->getFrame();
        // Centres the arrow on the slot's top edge: a slot at x 100, y 200, 80 wide, and an arrow
        // of 20 by 30 give x 130 and y 185. The frames are used without conversion, so both must
        // share one coordinate space.
        frame.x = place.x + place.width * 0.5f - frame.width * 0.5f;
        frame.y = place.y - frame.height * 0.5f;
        arrow->setFrame(frame);
    }
    if (Label* desc = findChildAs<Label>("daily_bonus_desc", true)) {
        Config* config = ScreenServices::config();
        std::string requirement =
            config != nullptr ? config->getString("social_net_daily_bonus_requirement") : std::string();
        if (requirement == "reaction")
            desc->setText(true, "DAILY_BONUS_DESC_REQ_REACTION");
        else if (requirement == "element")
            desc->setText(true, "DAILY_BONUS_DESC_REQ_NEW_ELEMENT");
    }
    for (int j = 1; j <= kDailyBonusDays; ++j) {
        Widget* daySlotWidget = daySlot(j);
        BonusPackWidget* goods =
            daySlotWidget != nullptr ? daySlotWidget->findChildAs<BonusPackWidget>("bonus_pack", true) : nullptr;
        // A day without a pack passes null. The temporary shared pointer lasts until the call
        // returns, so it does not keep the pack alive for the widget afterwards.
        if (goods != nullptr)
            BonusPackWidget::showDailyBonusPack(goods, getPlannedBonusPack(j).get());
    }
}

void MessageBoxDailyBonus::willAppearOpen()
{
    ofLog(OF_LOG_ERROR, "MessageBoxDailyBonus::willAppearOpen()");
    // The box appears again after the grant, so the other days vanish at once instead of playing
    // "hide".
    showOpen(false);
}

void MessageBoxDailyBonus::showOpen(bool animateOthers)
{
    dailySetVisible(findChild("open_bonus", true), false);
    dailySetVisible(findChild("left", true), true);
    dailySetVisible(findChild("arrow", true), false);
    dailySetVisible(findChild("daily_bonus_desc", true), false);
    Widget* current = daySlot(day_);
    if (current != nullptr) {
        dailySetVisible(current->findChildAs<JImage>("img_open", true), true);
        dailySetVisible(current->findChildAs<JImage>("img_close", true), false);
    }
    for (int i = 1; i <= kDailyBonusDays; ++i) {
        Widget* slot = daySlot(i);
        if (slot == nullptr)
            continue;
        if (i == day_)
            dailyPlay(slot, "expand");
        else if (animateOthers)
            dailyPlay(slot, "hide");
        else
            slot->setVisible(false);
    }
    fillBonusContent();
    ParticleWidget* particles = findChildAs<ParticleWidget>("ps", true);
    // Moved into the day's slot so that the particles belong to it; the parent test skips the move
    // when showOpen runs again.
    if (particles != nullptr && current != nullptr && particles->getParent() != current) {
        particles->detachFromParent();
        current->addChild(particles, 100, true);
    }
    LayoutManager* layouts = nullptr;
    if (WidgetServices* services = WidgetServices::instance())
        layouts = services->getLayoutManager();
    if (layouts != nullptr && layouts->isLandscape()) {
        if (Label* title = findChildAs<Label>("daily_bonus", true))
            title->setText(true, "DAILY_BONUS_COME_TOMORROW");
    } else {
        dailySetVisible(findChild("daily_bonus_come_tomorrow", true), true);
    }
}

void MessageBoxDailyBonus::fillBonusContent()
{
    Widget* content = findChild("bonus_content", true);
    // Without this child, or without a planned pack below, the method ends before the grant and
    // granted_ stays false.
    if (content == nullptr)
        return;
    // The plan is read under the registry's lock; the grant and its event come
    // after it, so that a listener may take the lock or grant again.
    std::shared_ptr<BonusPack> pack = getPlannedBonusPack(day_);
    if (pack == nullptr)
        return;
    const size_t count = pack->items.size();
    const ofRectangle area = content->getFrame();
    // A second pass takes the icons again, so the references of the first go back here.
    releaseIcons();
    ImageManager* cache = WidgetServices::imageCache();
    for (size_t i = 1; i <= count; ++i) {
        JImage* slot = content->findChildAs<JImage>("pos_" + std::to_string(i), true);
        if (slot == nullptr)
            continue;
        const BonusPackItem& item = pack->items[i - 1];
        ofRectangle frame = slot->getFrame();
        // Spreads the centres evenly over the height: with an area 300 high and two items the step
        // is 100, so places 40 high get y 80 and 180.
        frame.y = area.height / static_cast<float>(count + 1) * static_cast<float>(i) - frame.height / 2.0f;
        JImage* portrait = content->findChildAs<JImage>("pos_1_for_portrait_scr", true);
        // A single item on a portrait screen uses its own place instead: that one keeps the y of
        // its layout and is centred across the area, replacing the frame computed above.
        if (count == 1 && getBool("isPortrait", false) && portrait != nullptr) {
            slot->setVisible(false);
            portrait->setVisible(true);
            slot = portrait;
            frame = slot->getFrame();
            frame.x = (area.width - frame.width) * 0.5f;
        }
        slot->setFrame(frame);
        Commodity* good = item.commodity;
        const std::string icon = good != nullptr ? good->getInfo().getIcon() : std::string();
        ScalingImage* picture = cache != nullptr && !icon.empty() ? cache->getImage(icon) : nullptr;
        if (picture != nullptr)
            heldIcons_.push_back(icon);
        slot->setImage(picture);
        if (good == nullptr)
            continue;
        const std::string& shortDesc = good->getInfo().getShortDesc();
        // For these two kinds the amount is worked into the description, as hours or as a
        // formatted text, so the separate amount label is emptied. Other goods show their short
        // description by text key and the plain number.
        if (dynamic_cast<CommodityDisableRepetitions*>(good) != nullptr) {
            dailySetText(slot, "pos_desc", false,
                         ScreenServices::text(shortDesc) + " (" + ShopBonusMessageBox::hoursText(item.amount) + ")");
            dailySetText(slot, "pos_amount", false, "");
        } else if (dynamic_cast<CommodityFrameDotted*>(good) != nullptr) {
            dailySetText(slot, "pos_desc", false, ShopBonusMessageBox::amountText("SHOP_DOTTED_DESC_2", item.amount));
            dailySetText(slot, "pos_amount", false, "");
        } else {
            dailySetText(slot, "pos_desc", true, shortDesc);
            dailySetText(slot, "pos_amount", false, std::to_string(item.amount));
        }
    }
    // Hides the unused places among pos_1 to pos_3: a pack of one item hides 2 and 3, a pack of
    // three or more hides none.
    for (size_t i = count + 1; i <= 3; ++i)
        dailySetVisible(content->findChildAs<JImage>("pos_" + std::to_string(i), true), false);
    if (!granted_) {
        // Set before the pack is applied, so a listener that leads back here, or a later pass,
        // refills the places without a second grant. The local shared pointer keeps the pack alive
        // through the event.
        granted_ = true;
        pack->apply(false);
        sendNamedEvent("event_daily_bonus_receive", EventValue(this), EventValue(pack.get()));
    }
}

void MessageBoxDailyBonus::onButtonClicked(JButton* button)
{
    Widget* current = daySlot(day_);
    // Clicks are ignored while the day's slot or the particle animation still plays, so the state
    // cannot change halfway through.
    if (dailyIsPlaying(current, "open") || dailyIsPlaying(current, "expand") || dailyIsPlaying(this, "ps_animation"))
        return;
    const std::string name = button != nullptr ? button->getName() : std::string();
    if (name != "open_bonus" && name != "get_reward") {
        // Whatever other button was clicked, even a null one, the base class is told of "left", so
        // they all act alike.
        JMessageBox::onButtonClicked(findChildAs<JButton>("left", true));
        return;
    }
    showOpen(true);
}
