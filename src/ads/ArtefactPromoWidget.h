#pragma once

#include "ui/Widget.h"

struct PromoSlotItem;

// The artifacts menu's promotion cell (layout tag "ArtefactPromoWidget"; its
// layout file "/artifacts/artifacts_promo_2_0_widget.xml" with "promo_image"
// and "promo_header"). The menu builds it only while an item is ready and
// calls click when the cell is tapped. Holds the promotion lock while it
// holds an item. A cell whose layout file cannot be loaded takes no item,
// takes no lock and counts nothing; it says so once in the log.
class ArtefactPromoWidget : public Widget {
public:
    static constexpr const char* kLayoutFile = "/artifacts/artifacts_promo_2_0_widget.xml";

    ArtefactPromoWidget();
    ~ArtefactPromoWidget() override;

    void willAppear() override;
    void didAppear() override;
    void didDisappear() override;
    void describe(std::string& out) const override;

    // False when a layout file is named and could not be loaded.
    bool hasLayout() const;
    // Opens the item's link and counts the click; nothing without an item.
    void click();
    // Calls of click so far.
    int getClickCount() const { return clicks_; }
    const PromoSlotItem* getItem() const { return item_; }

private:
    void releaseLock();

    PromoSlotItem* item_ = nullptr;
    bool holdsLock_ = false;
    bool missingLayoutLogged_ = false;
    int clicks_ = 0;
};
