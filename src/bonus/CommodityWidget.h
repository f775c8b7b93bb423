#pragma once

#include "ui/Widget.h"

#include <cstdint>
#include <string>

class Commodity;

// One good with its icon (the child Image "img") and an amount (the Text
// "amount"; for the light goods only a direct child). Every child is
// optional. Layout tag "CommodityWidget".
class CommodityWidget : public Widget {
public:
    CommodityWidget() = default;
    ~CommodityWidget() override;

    // Stores the good and the amount and fills the children; a null good
    // changes nothing shown. The icon shown holds one reference in the image
    // cache: setting a good again gives the earlier one back first.
    void setCommodity(Commodity* commodity, int64_t amount);
    // Clears the icon, gives its reference back and forgets the good (the
    // amount stays). The children are not told: nothing below is unloaded.
    void didDisappear() override;
    // The dump: "good=NAME icon=PATH" ("-" for none), the good shown and the
    // icon held for it.
    void describe(std::string& out) const override;

    Commodity* getCommodity() const { return commodity_; }
    int64_t getAmount() const { return amount_; }

private:
    void releaseIcon();

    Commodity* commodity_ = nullptr;
    int64_t amount_ = 0;
    // The cache name of the icon whose reference this widget holds; empty for none.
    std::string heldIcon_;
};
