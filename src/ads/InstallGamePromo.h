#pragma once

#include "ads/PromoSlotOperator.h"

#include <cstddef>
#include <vector>

// The install promotions the installed-game bonus offers: the entries of
// "install_game_offer" with their icon, name and "param" items, handed out in
// turn. Main thread once made.
class InstallGamePromo : public PromoSlotOperator {
public:
    static InstallGamePromo& instance();

    void refresh() override;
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

    // For tests: items made by hand instead of the list's.
    void setItems(std::vector<PromoSlotItem> items);

private:
    InstallGamePromo();

    size_t cursor_ = 0;
};
