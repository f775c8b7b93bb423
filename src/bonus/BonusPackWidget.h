#pragma once

#include "ui/Widget.h"

#include <cstdint>

class BonusPack;

// Shows what a bonus pack holds, in one of two prepared layouts of its
// children: "small" for a pack of one good, "big" for several; also the look
// of a doubled offer ("x2box", "x2mana") and of a daily bonus ("daily", the
// goods "c1".."c3"). The fill operations act on any widget with these
// children; every child is optional. Texts are written as plain text. Layout
// tag "BonusPackWidget".
class BonusPackWidget : public Widget {
public:
    BonusPackWidget() = default;

    // Fills `widget` with the pack (which may be null); an empty pack hides
    // the whole widget with `hideWhenEmpty`, else shows "small" emptied.
    static void showBonusPack(Widget* widget, const BonusPack* pack, bool hideWhenEmpty);
    // A mana amount in the child "mana": the good with the amount when it is
    // a CommodityWidget, else "+AMOUNT" in the Text.
    static void showMana(Widget* widget, int64_t amount);
    // The doubled-offer look: the widget shown or hidden by `visible`, the
    // pack layouts hidden, "x2box" shown and "x2mana" reading "+AMOUNT".
    static void showX2(Widget* widget, int64_t extraMana, bool visible);
    // The daily-bonus look: "daily" and the first three goods in "c1".."c3";
    // nothing else is hidden. A null pack changes nothing.
    static void showDailyBonusPack(Widget* widget, const BonusPack* pack);
};
