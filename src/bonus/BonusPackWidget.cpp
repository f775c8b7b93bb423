/*
 * Draws a bonus pack into a layout by finding child widgets by name and filling or hiding them.
 * showBonusPack uses the small box for one item and the big box for more, falls back on the widget
 * itself where the box is missing, and leaves the mana slot to showMana when there is a positive
 * amount to show. showX2 and showDailyBonusPack fill boxes of their own. Children a call does not
 * touch stay as the layout or an earlier call left them.
 */
#include "bonus/BonusPackWidget.h"

#include "bonus/BonusPack.h"
#include "bonus/CommodityWidget.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <string>

namespace {

void bonusPackSetVisible(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

// The parent must not be null; a missing child is ignored.
void bonusPackHideDirect(Widget* parent, const char* name)
{
    bonusPackSetVisible(parent->findChild(name, false), false);
}

void bonusPackSetGood(Widget* parent, const char* name, const BonusPackItem& item)
{
    if (CommodityWidget* good = parent->findChildAs<CommodityWidget>(name, true))
        good->setCommodity(item.commodity, item.amount);
}

} // namespace

void BonusPackWidget::showBonusPack(Widget* widget, const BonusPack* pack, bool hideWhenEmpty)
{
    if (widget == nullptr)
        return;
    Widget* small = widget->findChild("small", true);
    Widget* big = widget->findChild("big", true);
    if (pack == nullptr || pack->items.empty()) {
        if (hideWhenEmpty) {
            widget->setVisible(false);
            return;
        }
        // The small box stays on view with its contents hidden, and the widget's own visibility is
        // left as it was.
        if (small != nullptr) {
            bonusPackHideDirect(small, "mana");
            bonusPackHideDirect(small, "bonus");
            small->setVisible(true);
        }
        bonusPackSetVisible(big, false);
        return;
    }
    widget->setVisible(true);
    // Both boxes are hidden first because the widget may still show another pack; the chosen one
    // is turned on again below.
    bonusPackSetVisible(small, false);
    bonusPackSetVisible(big, false);
    int64_t mana = pack->getAmount("mana");
    if (pack->items.size() == 1) {
        Widget* target = small != nullptr ? small : widget;
        target->setVisible(true);
        // A pack's own text wins over its amount, whatever the good is.
        if (!pack->text.empty()) {
            bonusPackHideDirect(target, "bonus");
            if (Label* label = target->findChildAs<Label>("mana", true)) {
                label->setText(false, pack->text);
                label->setVisible(true);
            }
        } else if (mana >= 1) {
            bonusPackHideDirect(target, "bonus");
            showMana(target, mana);
        } else if (mana == -1) {
            // Exactly -1 shows a question mark. An amount of -2, or the 0 of a pack without mana,
            // goes to the branch below, which draws the item as an ordinary good.
            bonusPackHideDirect(target, "bonus");
            if (Label* label = target->findChildAs<Label>("mana", true))
                label->setText(false, "?");
        } else {
            bonusPackHideDirect(target, "mana");
            bonusPackSetGood(target, "bonus", pack->items[0]);
        }
        return;
    }
    // Reached with two or more items; the branches below use the first two, so a third is not
    // drawn.
    Widget* target = big != nullptr ? big : widget;
    target->setVisible(true);
    if (!pack->text.empty()) {
        bonusPackHideDirect(target, "bonus");
        if (Label* label = target->findChildAs<Label>("mana", true))
            label->setText(false, pack->text);
    } else if (mana >= 1) {
        // Mana has to be the first item here, since items[1] is taken as the other good: mana 10
        // and a second good fill mana and bonus2.
        bonusPackHideDirect(target, "bonus1");
        showMana(target, mana);
        bonusPackSetGood(target, "bonus2", pack->items[1]);
    } else {
        bonusPackHideDirect(target, "mana");
        bonusPackSetGood(target, "bonus1", pack->items[0]);
        bonusPackSetGood(target, "bonus2", pack->items[1]);
    }
}

void BonusPackWidget::showMana(Widget* widget, int64_t amount)
{
    if (widget == nullptr)
        return;
    // A layout may make the mana slot a CommodityWidget or a plain label; the label shows 50 as
    // "+50".
    if (CommodityWidget* good = widget->findChildAs<CommodityWidget>("mana", true)) {
        good->setCommodity(ScreenServices::commodity("mana"), amount);
        return;
    }
    if (Label* label = widget->findChildAs<Label>("mana", true))
        label->setText(false, "+" + std::to_string(amount));
}

void BonusPackWidget::showX2(Widget* widget, int64_t extraMana, bool visible)
{
    if (widget == nullptr)
        return;
    // The visible argument governs the widget alone; x2box is turned on either way.
    widget->setVisible(visible);
    bonusPackSetVisible(widget->findChild("small", true), false);
    bonusPackSetVisible(widget->findChild("big", true), false);
    bonusPackSetVisible(widget->findChild("x2box", true), true);
    if (Label* label = widget->findChildAs<Label>("x2mana", true))
        label->setText(false, "+" + std::to_string(extraMana));
}

void BonusPackWidget::showDailyBonusPack(Widget* widget, const BonusPack* pack)
{
    if (widget == nullptr || pack == nullptr)
        return;
    widget->setVisible(true);
    bonusPackSetVisible(widget->findChild("daily", true), true);
    static const char* const kSlots[] = {"c1", "c2", "c3"};
    // A pack of two items fills c1 and c2 and leaves c3 untouched; a fourth item is not drawn.
    for (size_t k = 0; k < 3 && k < pack->items.size(); ++k) {
        if (CommodityWidget* good = widget->findChildAs<CommodityWidget>(kSlots[k], true)) {
            good->setVisible(true);
            good->setCommodity(pack->items[k].commodity, pack->items[k].amount);
        }
    }
}
