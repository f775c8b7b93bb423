#pragma once

#include "ads/PromoSlotItem.h"

#include <cstddef>
#include <vector>

// Stand-in for the install promotions until the advertising subsystem lands:
// a list that tests fill (empty by default) with a rotation cursor. Main
// thread only.
class InstallGamePromo {
public:
    static InstallGamePromo& instance();

    void setItems(std::vector<PromoSlotItem> items);
    size_t getCount() const { return items_.size(); }
    // The promotion at a position in list order; null past the end.
    const PromoSlotItem* getItem(size_t index) const;
    // The promotion at the cursor; the cursor moves on by one and wraps. Null
    // without promotions.
    const PromoSlotItem* nextItem();
    // Opens the promotion's link and counts the click.
    void sendClick(const PromoSlotItem& item);
    // Counts the installation.
    void sendInstalled(const PromoSlotItem& item);

private:
    std::vector<PromoSlotItem> items_;
    size_t cursor_ = 0;
};
