#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class Commodity;
class JButton;
class Label;
class ProgressBarWidget;

// The control of one kind of hint goods (layout tag "HintItem") in the
// landscape hint panes and the artifact screens: the count owned, the recharge
// timer and bar while a free unit is on its way, a use button, a buy button
// and, when none is left, the offer to earn one by an ad. It announces use and
// purchase wishes by events; the screen that hears them shows the boxes, with
// the item as their delegate (tag 1: buy, 2: no mana but a store, 3: no mana
// and no store). Its widget name is its ad key after "hint". Main thread only.
class HintItem : public Widget, public JButtonDelegate, public DialogDelegate, public EventListener {
public:
    static constexpr uint64_t kDefaultPrice = 50;
    static constexpr int64_t kDefaultQuantity = 10;
    static constexpr uint64_t kBuyTag = 1;
    static constexpr uint64_t kBankTag = 2;
    static constexpr uint64_t kNoStoreTag = 3;

    // Clears the hint-for-ads delegate: ads watched from now on are reported
    // as "event_artifact_use_hint" until a hint dialog takes them again.
    HintItem();
    ~HintItem() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void describe(std::string& out) const override;

    void buttonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    bool onEvent(const Event& event) override;

    void refresh();
    bool isAdOfferAvailable();
    // Spends the price and adds the quantity to the free part; short of mana
    // nothing changes and the bank is asked for, without a price nothing
    // changes. False when nothing was bought.
    bool buy();
    void showBank();

    const std::string& getGoodsName() const { return goodsName_; }
    // The value of the "price" key by the price rule (`ConfigAmounts`); 0,
    // for which nothing is sold, when it is no price; 50 without a key.
    uint64_t getPrice() const;
    int64_t getQuantity() const { return quantity_; }
    const std::string& getBuyMessage() const { return buyMessage_; }
    const std::string& getNoManaMessage() const { return noManaMessage_; }
    // The buy message with the quantity in its one "%d" (or "%s").
    std::string formatBuyMessage() const;
    bool hasAdOffer() const { return adOffer_; }

private:
    // The goods of the name; looked up at each use, so a registry that was
    // reloaded is never read through a stale pointer.
    Commodity* goods() const;

    std::string goodsName_;
    std::string priceKey_;
    int64_t quantity_ = kDefaultQuantity;
    std::string buyMessage_;
    std::string noManaMessage_;
    std::string description_;
    bool adOffer_ = false;
    // What the dump shows of the last refresh.
    uint64_t shownCount_ = 0;
    bool shownRecharging_ = false;
    bool adShown_ = false;
    int64_t shownSeconds_ = -1;
};
