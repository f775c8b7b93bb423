#pragma once

#include "ui/ToolbarButton.h"

struct PromoSlotItem;

// The reaction result screen's promotion button (layout tag
// "ReactionResultPromoWidget"): a toolbar button showing the item's
// "promo_image" on the result screens the countdown picks. While it shows,
// the screen's widget named by "replace_button_with_name" is hidden; on a
// result screen without a promotion that widget shows. Holds the promotion
// lock while it holds an item.
class ReactionResultPromoWidget : public ToolbarButton {
public:
    ReactionResultPromoWidget();
    ~ReactionResultPromoWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didAppear() override;
    void didDisappear() override;
    void touchUp(const ofPoint& point) override;
    void describe(std::string& out) const override;

    void click();
    const std::string& getReplacedName() const { return replacedName_; }
    const PromoSlotItem* getItem() const { return holdsLock_ ? item_ : nullptr; }

private:
    void releaseLock();

    PromoSlotItem* item_ = nullptr;
    std::string replacedName_;
    bool holdsLock_ = false;
    // The replaced widget was hidden by this button.
    bool hidReplaced_ = false;
};
