#pragma once

#include "core/CommandHandler.h"
#include "core/Device.h"
#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Json;
class Label;

// One store product of the bank (layout tag "InAppWidget"), named by the
// product's configuration key: its store price in display form, an old price
// and a sale badge when it is cheaper per mana than the reference product, the
// mana it gives, and the bought state of unlimited mana. Its buy button's
// command "msg_box_buy_inapp" asks for confirmation; the confirmed purchase
// command goes to the application.
class InAppWidget : public Widget, public CommandHandler, public DialogDelegate, public EventListener {
public:
    static constexpr const char* kHandlerName = "msg_box_buy_inapp";

    InAppWidget();
    ~InAppWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    void refresh();
    static void setPriceLabel(Label* label, const std::string& priceText);

    const std::string& getReferenceProduct() const { return referenceProduct_; }

private:
    std::string referenceProduct_;
    // The purchase each confirmation box stands for, by the box's tag.
    std::map<uint64_t, std::string> pendingPurchases_;
    uint64_t nextTag_ = 1;
};

// The display form of a store price: "RUB 75.00" gives "75p.", "75 руб." gives
// "75 p.", a ",00" or ".00" that ends the number goes ("$1.00" gives "$1").
std::string formatPriceText(const std::string& text);
// How much cheaper per good the product is than the reference product, in
// percent; 0 without packs or prices, for a non-positive divisor and when the
// arithmetic would overflow.
int computeSalePercent(Json& product, const std::string& productId, const std::string& referenceKey,
                       const std::string& good);
// The reference item's price digits per first amount of its pack, times the
// first amount of this item's pack, truncated; 0 when an item or pack is
// missing or the reference pack's first amount is 0.
uint64_t computeOldPrice(const Device::InAppItem* reference, const Device::InAppItem* item);
