#pragma once

#include "animation/EffectorGroup.h"
#include "core/WeakRef.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <map>
#include <string>

class Commodity;
enum class CommodityTradeMode : int;
class JButton;
class JImage;
class JMessageBox;

// Five flashes over the linear progress t: |sin(5 pi t)|.
float shopBlinkEase(float t);

// The price after a discount in percent: a discount is clamped to [-100, 0]
// (a positive one changes nothing), the arithmetic is done in double and
// truncated. `oldPrice` is the base when a discount applies, else 0.
uint64_t discountedPrice(uint64_t base, int64_t discount, uint64_t& oldPrice);
// trunc(price x factor) in double; a negative or non-finite factor gives 0,
// a product beyond the unsigned range the largest amount.
uint64_t tradeCost(uint64_t price, double factor);

// One entry of the shop list (layout tag "ShopItem"): a good's icon, title,
// description, the quantity one purchase gives and its mana price (with a
// discount when one applies), with a buy, sell, timer or disabled button by
// the good's trade mode. A click opens a confirmation box; each box remembers
// what it offered, and confirming it buys or sells only while the good still
// trades that way. A purchase flashes the icon, plays its sound and reports
// the statistics events. Main thread only.
class ShopItem : public Widget, public JButtonDelegate, public DialogDelegate {
public:
    static constexpr uint64_t kBoxTag = 0xC0DE;
    static constexpr uint64_t kPlainTag = 0;
    static constexpr const char* kParticleFile = "shop/win8_buy_in_shop.ps";

    ShopItem();
    ~ShopItem() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Looks the good and the buttons up, works the price out again (offers and
    // prices may have changed since the last showing), refreshes and opens a
    // queued info request.
    void willAppear() override;
    void update(JTime elapsed) override;
    void loadResources(bool async) override;
    void unloadResources() override;
    void describe(std::string& out) const override;

    void buttonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // What a confirmation box of the item stands for.
    enum class Offer { None, Buy, Sell, Bank };

    // Shows a box with the item as delegate; nothing for an empty text or an
    // unknown good. The price is the cost when `withPrice` is set.
    void showMessage(uint64_t tag, const std::string& text, const std::string& leftText,
                     const std::string& rightText, bool withPrice, Offer offer);
    void showInfo();
    // The buy message with the good's title in its one "%s".
    std::string getBuyMessage() const;
    void refresh();
    void playBuyEffect();

    // The discount of the good in "price_shop_discounts" (0 when absent).
    static int64_t getConfigDiscount(const std::string& good);

    const std::string& getCommodityName() const { return commodityName_; }
    const std::string& getImagePath() const { return imagePath_; }
    int64_t getQuantity() const { return quantity_; }
    uint64_t getPrice() const { return price_; }
    uint64_t getOldPrice() const { return oldPrice_; }
    // The trade mode, cost and quantity of one trade now; false without the good.
    bool readTerms(CommodityTradeMode& mode, uint64_t& cost, uint64_t& quantity) const;

protected:
    Commodity* good() const;
    Commodity* mana() const;
    // The box of this item that just closed, with what it offered; Offer::None
    // for a box the item did not show.
    Offer takeOffer(Dialog* dialog);
    void computePrice();
    void buy(uint64_t cost, uint64_t quantity);
    void sell(uint64_t cost, uint64_t quantity);
    static void showBank();

    std::string commodityName_;
    std::string imagePath_;
    std::string priceKey_;
    int64_t quantity_ = 0;
    uint64_t price_ = 0;
    uint64_t oldPrice_ = 0;
    // The price key's value is a price (or the item names no key): it trades.
    bool priced_ = true;
    std::string buyMessage_;
    std::string sellMessage_;
    std::string boughtMessage_;
    std::string longDescription_;
    std::string buySound_;
    EffectorGroup effects_;

private:
    WeakRef<JButton> buyButton_;
    WeakRef<JButton> sellButton_;
    WeakRef<JButton> timerButton_;
    WeakRef<JButton> disabledButton_;
    WeakRef<JButton> iconButton_;
    WeakRef<Widget> glow_;
    // The boxes shown and not yet closed, with what each offered.
    std::map<const Dialog*, Offer> openBoxes_;
    // The images taken by loadResources, released by unloadResources.
    int imageReferences_ = 0;
    // What the dump shows of the last refresh.
    int shownMode_ = -1;
    uint64_t shownCost_ = 0;
};
