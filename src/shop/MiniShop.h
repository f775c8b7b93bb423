#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <map>
#include <string>

class Json;

// Sells a good for mana on the spot (layout tag "MiniShop"): listens to the
// event named by its XML "event", whose JSON request names the good
// ("commodity"), optionally a quantity ("qty", 0 for the good's own amount per
// purchase) and the question ("msg", else the good's long description). It
// asks with the price, or offers the bank when mana is short.
//
// Every box keeps the request it was shown for: the tag's low two bits are the
// box kind (1 buy, 2 bank), the bits above a serial number of the request. The
// price is worked out again when a purchase is confirmed and taken only when
// the balance still covers it. Boxes hold this widget weakly, so a mini shop
// deleted with its screen is simply not called back. Main thread only.
class MiniShop : public Widget, public EventListener, public DialogDelegate {
public:
    static constexpr uint64_t kBuyTag = 1;
    static constexpr uint64_t kBankTag = 2;

    // The box kind of a tag (kBuyTag or kBankTag).
    static uint64_t tagKind(uint64_t tag) { return tag & 3; }

    struct Request {
        std::string commodity;
        int64_t qty = 0;
    };

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    void offerPurchase(Json& request);
    // The mana price and the amount given for the request, from the
    // configuration of this moment; false when the good is not registered or
    // has no price.
    static bool priceOf(const Request& request, uint64_t& price, uint64_t& amount);

    const std::string& getEventName() const { return eventName_; }
    // Requests of boxes that have not closed yet.
    size_t getOpenRequestCount() const { return requests_.size(); }

private:
    // Shows the buy box (mana suffices) or the bank box for the request.
    void showBox(const Request& request, const std::string& question, bool enoughMana, uint64_t price);
    void showBank(const Request& request);
    void buy(const Request& request);

    std::string eventName_;
    uint64_t nextSerial_ = 1;
    std::map<uint64_t, Request> requests_;
};
