#pragma once

#include "core/WeakRef.h"
#include "ui/JMessageBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BonusPack;
class JImage;
struct BonusPackItem;

// The reward box in which the bonus checker hands over a bonus: up to three
// goods of the pack (each the image "pos_N" in "bonus_content" with its
// direct Texts "pos_desc" and "pos_amount") above the Text "message", or for
// the unlimited-mana pack the picture "pos_unlim" alone. The checker fills
// the members before it queues the box and applies the pack itself; the box
// only shows it and lets it go when dismissed.
class ShopBonusMessageBox : public JMessageBox {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_shop_bonus.xml";

    // An empty name stands for the default layout file.
    explicit ShopBonusMessageBox(const std::string& layoutFile);
    ~ShopBonusMessageBox() override;

    // The standard parts, then "close" as this box's button, then the goods
    // (or the unlimited picture).
    void willAppear() override;
    // "close" dismisses leaving the result as it is; other buttons answer as
    // in every message box.
    void onButtonClicked(JButton* button) override;
    // Lets the pack go and clears `paid`, then dismisses (once).
    void dismiss() override;

    // The text of a repetition-switch good's hours: the localised
    // "TIMER_HOURS_MINUTES" (or its built-in form when that text is empty)
    // with the amount as whole hours.
    static std::string hoursText(int64_t amount);
    // The localised key used as a format with the amount's decimal text.
    static std::string amountText(const std::string& key, int64_t amount);

    // Filled by the bonus checker between construction and queueing.
    std::unique_ptr<BonusPack> bonusPack;
    std::string messageText;
    bool paid = false;
    bool unlimited = false;

private:
    void showUnlimited();
    void showBonusPack();
    void fillGood(JImage* slot, const BonusPackItem& item);
    void releaseIcons();

    WeakRef<JButton> closeButton_;
    // The cache names of the icons this box took a reference of.
    std::vector<std::string> heldIcons_;
};
