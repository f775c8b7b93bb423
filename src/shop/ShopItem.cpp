/*
 * Turns a good, looked up by name at each use, into a shop entry that can be traded for mana.
 * Loading fixes the texts, price key and quantity; each appearance works the price out again and
 * finds the buttons; each frame refresh shows the button that fits the trade mode. A click leads
 * to showMessage, which notes the box's offer in openBoxes_. When the box closes, dialogDidClose
 * takes that offer out, reads the terms afresh and only then lets buy or sell move mana and goods.
 * The discount is applied to the price first, the good's trade factor afterwards.
 */
#include "shop/ShopItem.h"

#include "animation/ActionColor.h"
#include "bonus/AutoOffers.h"
#include "bonus/BonusPack.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/SpendCommodity.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/ParticleWidget.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <fmt/format.h>

namespace {

// Casting a double of this size or more to uint64_t is undefined. UINT64_MAX has no exact double
// and rounds up to this value, so the limit is compared with >=.
constexpr double kShopUnsignedLimit = 18446744073709551616.0; // 2^64

bool shopItemFlag(const std::string& key)
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getBool(key);
}

// Takes null because a layout may leave out parts of the item.
void showItemPart(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

// Without the services the key itself stands in for the text.
std::string shopItemText(const std::string& key)
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->localize(key) : key;
}

ImageManager* shopItemImages()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}

} // namespace

float shopBlinkEase(float t)
{
    // At t = 0.1 the sine is at its peak and gives 1, at t = 0.2 it is back near 0; each fifth of
    // the progress is one flash.
    return std::fabs(std::sin(5.0f * static_cast<float>(M_PI) * t));
}

uint64_t discountedPrice(uint64_t base, int64_t discount, uint64_t& oldPrice)
{
    if (discount > 0)
        discount = 0;
    if (discount < -100)
        discount = -100;
    // Tested after clamping, so a positive discount also ends here and reports no old price.
    if (discount == 0) {
        oldPrice = 0;
        return base;
    }
    oldPrice = base;
    // Base 199 with discount -25 gives 199 - 49.75 = 149.25, cut to 149, with 199 as the old
    // price. At -100 the price is 0 but the old price remains, so the item still shows as
    // discounted.
    double value = std::trunc(static_cast<double>(base) + static_cast<double>(discount) / 100.0 * static_cast<double>(base));
    if (value <= 0.0)
        return 0;
    return value >= kShopUnsignedLimit ? base : static_cast<uint64_t>(value);
}

uint64_t tradeCost(uint64_t price, double factor)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, is caught
    // together with zero and negative factors.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return 0;
    // Fractions are dropped in the cost: price 75 with factor 0.5 gives 37.5 and costs 37.
    double value = std::trunc(static_cast<double>(price) * factor);
    return value >= kShopUnsignedLimit ? UINT64_MAX : static_cast<uint64_t>(value);
}

ShopItem::ShopItem() = default;

ShopItem::~ShopItem() = default;

Commodity* ShopItem::good() const
{
    // Can be null, for an item without a commodity name among others, so callers check the result
    // before using it.
    return commodityName_.empty() ? nullptr : ScreenServices::commodity(commodityName_);
}

Commodity* ShopItem::mana() const
{
    return ScreenServices::commodity("mana");
}

int64_t ShopItem::getConfigDiscount(const std::string& good)
{
    Config* config = ScreenServices::config();
    std::string text = config != nullptr ? config->getString(cfgkey::price_shop_discounts) : std::string();
    if (text.empty())
        return 0;
    // The setting is a JSON object from good name to percent: {"light2": -20} gives -20 for light2
    // and 0 for a good it does not list. The text is parsed again on each call, which is why this
    // belongs in computePrice and not in the per-frame refresh.
    Json json(text);
    JsonNode member = json.get(good);
    return member.isNull() ? 0 : member.asInt();
}

void ShopItem::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    commodityName_ = xmlAttrString(element, "commodity", commodityName_);
    Commodity* item = good();
    const CommodityInfo* info = item != nullptr ? &item->getInfo() : nullptr;

    // The "image" attribute wins over the good's icon, which wins over the path the item already
    // had.
    imagePath_ = xmlAttrString(element, "image", info != nullptr && !info->getIcon().empty() ? info->getIcon() : imagePath_);
    // A bare file name is taken from the shop folder: "lamp.png" becomes "/shop/lamp.png". A name
    // with either kind of slash is kept as it is.
    if (!imagePath_.empty() && imagePath_.find('/') == std::string::npos && imagePath_.find('\\') == std::string::npos)
        imagePath_ = "/shop/" + imagePath_;

    std::string title = xmlAttrString(element, "title", std::string());
    if (!title.empty())
        if (Label* label = findChildAs<Label>("title", true))
            label->setText(true, title);
    std::string description = xmlAttrString(element, "desc", info != nullptr ? info->getShortDesc() : std::string());
    if (!description.empty())
        if (Label* label = findChildAs<Label>("description", true))
            label->setText(true, description);

    priceKey_ = xmlAttrString(element, "price", info != nullptr ? info->getPriceKey() : std::string());
    computePrice();

    // A pack named like the good gives the quantity; else "qty" (the good's amount by default).
    quantity_ = 0;
    if (std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(commodityName_))
        quantity_ = pack->getAmount(commodityName_);
    // Also reached when the pack exists but gives 0 of this good.
    if (quantity_ == 0)
        quantity_ = xmlAttrInt(element, "qty", info != nullptr ? info->getAmount() : 0);
    if (quantity_ < 0) {
        ofLog(OF_LOG_WARNING, "shop item %s: quantity %lld is not positive; the good's unit is sold",
              getName().c_str(), static_cast<long long>(quantity_));
        // Zero means "no quantity of its own": readTerms then uses the unit from the good's trade
        // terms, and the "qty" label keeps the text it had.
        quantity_ = 0;
    }
    if (quantity_ != 0)
        if (Label* label = findChildAs<Label>("qty", true))
            label->setText(false, fmt::format("+{}", quantity_));

    // These three messages have no default from the good. An empty buy or sell message makes
    // showMessage return at once, so that button opens no box; an empty bought message falls back
    // to other text where it is used.
    buyMessage_ = xmlAttrString(element, "buy_message", std::string());
    sellMessage_ = xmlAttrString(element, "sell_message", std::string());
    boughtMessage_ = xmlAttrString(element, "bought_message", std::string());
    longDescription_ = xmlAttrString(element, "longdesc", info != nullptr ? info->getLongDesc() : std::string());
    buySound_ = xmlAttrString(element, "sfx_buy", "hint_buy");
}

void ShopItem::computePrice()
{
    Config* config = ScreenServices::config();
    // A price that is no price by the amount rule sells nothing and shows none.
    uint64_t base = 0;
    // An item without a price key counts as priced with base 0, so it trades at cost 0. A key
    // whose value is not a price clears priced_, which turns the trade mode into NotTraded in
    // refresh and readTerms.
    priced_ = priceKey_.empty() || ConfigAmounts::readPrice(config, priceKey_, base);
    int64_t offer = AutoOffers::instance()->getShopDiscount(commodityName_);
    // Discounts are negative, so the minimum is the larger cut; the two are not added up. An offer
    // of -10 and a configured -30 give -30.
    int64_t discount = std::min(offer, getConfigDiscount(commodityName_));
    price_ = discountedPrice(base, discount, oldPrice_);
}

void ShopItem::willAppear()
{
    Widget::willAppear();
    computePrice();
    Commodity* item = good();
    if (item != nullptr) {
        // The references are taken anew on each appearance and before refresh, which reaches the
        // buttons only through them. The item has to be their delegate or clicks would not arrive
        // in buttonClicked.
        buyButton_.reset(findChildAs<JButton>("buy", true));
        sellButton_.reset(findChildAs<JButton>("sell", true));
        timerButton_.reset(findChildAs<JButton>("timer", true));
        disabledButton_.reset(findChildAs<JButton>("disabled", true));
        iconButton_.reset(findChildAs<JButton>("icon", true));
        glow_.reset(findChildAs<JImage>("glow", true));
        for (JButton* button : {buyButton_.get(), sellButton_.get(), timerButton_.get(), disabledButton_.get(),
                                iconButton_.get()})
            if (button != nullptr)
                button->setDelegate(this);
    }
    refresh();
    if (item == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr;
    // Another part of the game can ask for this item's info box by queueing {"cmd": "show_icon"}
    // under "shop_item_" plus the good's name. Popping takes the request out, so it is answered
    // once. This comes after refresh because showInfo goes by which button is visible.
    const std::string list = "shop_item_" + commodityName_;
    if (queue != nullptr && queue->hasMessage(list)) {
        Json request(queue->popMessage(list));
        if (request.get("cmd").asString() == "show_icon")
            showInfo();
    }
}

void ShopItem::update(JTime elapsed)
{
    Widget::update(elapsed);
    refresh();
    effects_.update(elapsed);
}

void ShopItem::loadResources(bool async)
{
    Widget::loadResources(async);
    ImageManager* images = shopItemImages();
    // A count other than 0 means the images are already held; loading again would take references
    // a second time.
    if (images == nullptr || imagePath_.empty() || imageReferences_ != 0)
        return;
    if (JButton* icon = findChildAs<JButton>("icon", true)) {
        icon->setImage(images->getImage(imagePath_));
        icon->fitToChildren(false);
        // One reference for each getImage call, so the icon and the animated icon together count
        // 2, and unloadResources gives back as many.
        ++imageReferences_;
    }
    if (JImage* animIcon = findChildAs<JImage>("anim_icon", true)) {
        animIcon->setImage(images->getImage(imagePath_));
        animIcon->fitToChildren(false);
        ++imageReferences_;
    }
}

void ShopItem::unloadResources()
{
    ImageManager* images = shopItemImages();
    // The widgets let go of the image before its references are released, so they do not point at
    // an image that may be gone.
    if (JButton* icon = findChildAs<JButton>("icon", true))
        icon->setImage(nullptr);
    if (JImage* animIcon = findChildAs<JImage>("anim_icon", true))
        animIcon->setImage(nullptr);
    for (; imageReferences_ > 0; --imageReferences_)
        if (images != nullptr)
            images->releaseImage(imagePath_);
    imageReferences_ = 0;
    Widget::unloadResources();
}

bool ShopItem::readTerms(CommodityTradeMode& mode, uint64_t& cost, uint64_t& quantity) const
{
    Commodity* item = good();
    if (item == nullptr)
        return false;
    float factor = 1.0f;
    uint64_t unit = 0;
    mode = item->getTradeTerms(factor, unit);
    // An unpriced item never trades, whatever the good's own terms say.
    if (!priced_)
        mode = CommodityTradeMode::NotTraded;
    cost = tradeCost(price_, factor);
    // The item's own quantity comes first; the good's trade unit applies when it is 0.
    quantity = quantity_ > 0 ? static_cast<uint64_t>(quantity_) : unit;
    return true;
}

void ShopItem::refresh()
{
    Commodity* item = good();
    Commodity* money = mana();
    if (item == nullptr || money == nullptr)
        return;
    float factor = 1.0f;
    uint64_t unit = 0;
    using Mode = CommodityTradeMode;
    const Mode terms = item->getTradeTerms(factor, unit);
    const Mode mode = priced_ ? terms : Mode::NotTraded;
    const uint64_t cost = tradeCost(price_, factor);
    shownMode_ = static_cast<int>(mode);
    shownCost_ = cost;
    // Kept as a string: refresh runs every frame and should not allocate.
    static const std::string kUnlimited = cfgkey::mana_unlimited_purchased;
    // With unlimited mana each cost counts as affordable, whatever the balance.
    const bool affordable = money->getAmount() >= cost || shopItemFlag(kUnlimited);
    // The four conditions exclude one another, so at most one button shows. Buy with too little
    // mana shows the disabled button, whose click leads to the bank; NotTraded shows the same
    // button, but its click does nothing.
    showItemPart(sellButton_.get(), mode == Mode::Sell);
    showItemPart(timerButton_.get(), mode == Mode::Held);
    showItemPart(buyButton_.get(), mode == Mode::Buy && affordable);
    showItemPart(disabledButton_.get(), (mode == Mode::Buy && !affordable) || mode == Mode::NotTraded);

    JButton* active = nullptr;
    switch (mode) {
    case Mode::Buy: active = affordable ? buyButton_.get() : disabledButton_.get(); break;
    case Mode::Sell: active = sellButton_.get(); break;
    case Mode::Held: active = timerButton_.get(); break;
    case Mode::NotTraded: active = disabledButton_.get(); break;
    default: return;
    }
    if (active == nullptr)
        return;

    // When selling, the cost is still worked out from the discounted price but shown as a plain
    // number, without an old price beside it.
    const bool discounted = oldPrice_ != 0 && mode != Mode::Sell;
    Widget* discountBlock = findChild("discount", true);
    Label* priceLabel = findChildAs<Label>("price", true);
    Widget* buyText = findChild("buy_text", true);
    Widget* buyText2 = findChild("buy_text_2", true);
    showItemPart(discountBlock, discounted && priced_);
    showItemPart(priceLabel, !discounted && priced_);
    // The largest uint64_t has 20 digits, so 24 bytes hold it with its terminator.
    char number[24];
    if (!discounted) {
        if (!active->getState().empty())
            active->setState(std::string());
        // The two texts are swapped only when the layout has the second one; otherwise "buy_text"
        // is left alone in both branches.
        if (buyText2 != nullptr) {
            showItemPart(buyText, true);
            showItemPart(buyText2, false);
        }
        *fmt::format_to_n(number, sizeof number - 1, "{}", cost).out = '\0';
        // The label is set only when the number changed, since this runs each frame.
        if (priceLabel != nullptr && priceLabel->getText() != number)
            priceLabel->setText(false, number);
    } else {
        // Sent on each refresh while the discount shows, so listeners get it repeatedly, not once
        // per discount.
        sendNamedEvent("e_shop_discount", EventValue(static_cast<Widget*>(this)), EventValue(commodityName_));
        static const std::string kDiscountState = "discount";
        // A button without an image for this state keeps its present look.
        if (active->getState() != kDiscountState && active->hasStateImage(kDiscountState))
            active->setState(kDiscountState);
        if (discountBlock != nullptr) {
            *fmt::format_to_n(number, sizeof number - 1, "{}", cost).out = '\0';
            Label* now = discountBlock->findChildAs<Label>("d_price", true);
            if (now != nullptr && now->getText() != number)
                now->setText(false, number);
            *fmt::format_to_n(number, sizeof number - 1, "{}", tradeCost(oldPrice_, factor)).out = '\0';
            // The old price goes through the same factor as the new one so the two compare: old
            // price 200 with factor 0.5 shows 100.
            Label* before = discountBlock->findChildAs<Label>("d_old_price", true);
            if (before != nullptr && before->getText() != number)
                before->setText(false, number);
            if (buyText2 != nullptr) {
                showItemPart(buyText, false);
                showItemPart(buyText2, true);
            }
        }
    }
    // The glow marks a good in the Sell or Held mode.
    showItemPart(glow_.get(), mode == Mode::Sell || mode == Mode::Held);
}

void ShopItem::showMessage(uint64_t tag, const std::string& text, const std::string& leftText,
                           const std::string& rightText, bool withPrice, Offer offer)
{
    if (text.empty())
        return;
    CommodityTradeMode mode = CommodityTradeMode::Buy;
    uint64_t cost = 0;
    uint64_t quantity = 0;
    if (!readTerms(mode, cost, quantity))
        return;
    ScreenServices* services = ScreenServices::instance();
    JMessageBox* box = services != nullptr ? services->showMessageBox(this, tag, text, leftText, rightText) : nullptr;
    if (box == nullptr)
        return;
    // The box shows the cost as of now; the trade itself reads the terms again when the box
    // closes.
    box->setPrice(withPrice ? std::to_string(cost) : std::string());
    // Without this entry the closing box would count as Offer::None and confirming it would do
    // nothing.
    openBoxes_[box] = offer;
}

ShopItem::Offer ShopItem::takeOffer(Dialog* dialog)
{
    auto found = openBoxes_.find(dialog);
    if (dialog == nullptr || found == openBoxes_.end())
        return Offer::None;
    Offer offer = found->second;
    // Removed at once, so a box acts one time and a later box at the same address cannot inherit
    // an old offer.
    openBoxes_.erase(found);
    return offer;
}

std::string ShopItem::getBuyMessage() const
{
    Commodity* item = good();
    if (item == nullptr)
        return buyMessage_;
    std::string title = shopItemText(item->getInfo().getTitle());
    std::string format = shopItemText(buyMessage_);
    // Without a title or a format there is nothing to fill in, so the unformatted message is
    // returned.
    if (title.empty() || format.empty())
        return buyMessage_;
    return formatText(format, title);
}

// Goes by the buttons the last refresh left visible, so refresh has to run first. The left button
// carries the trade when one is possible; with neither the buy nor the sell button visible, the
// box only informs.
void ShopItem::showInfo()
{
    const std::string& text = boughtMessage_.empty() ? longDescription_ : boughtMessage_;
    JButton* buy = buyButton_.get();
    JButton* sell = sellButton_.get();
    if (buy != nullptr && buy->isVisible())
        showMessage(kBoxTag, text, "SHOP_SCR_BUY", "DISMISS", true, Offer::Buy);
    else if (sell != nullptr && sell->isVisible())
        showMessage(kBoxTag, text, "SHOP_SCR_SELL", "DISMISS", true, Offer::Sell);
    else
        showMessage(kBoxTag, text, "DISMISS", std::string(), false, Offer::None);
}

void ShopItem::showBank()
{
    CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, ""));
}

// The button's name, not its pointer, chooses the action, so names in the layout have to match
// these strings.
void ShopItem::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->getName();
    if (name == "buy") {
        sendNamedEvent("event_shop_item_click", EventValue(static_cast<Widget*>(this)), EventValue(commodityName_));
        showMessage(kBoxTag, getBuyMessage(), "MESSAGEBOX_YES", "MESSAGEBOX_NO", true, Offer::Buy);
    } else if (name == "sell") {
        showMessage(kPlainTag, sellMessage_, "MESSAGEBOX_YES", "MESSAGEBOX_NO", true, Offer::Sell);
    } else if (name == "timer") {
        showMessage(kPlainTag, boughtMessage_.empty() ? std::string("SHOP_ALREADY_BOUGHT") : boughtMessage_,
                    "DISMISS", std::string(), false, Offer::None);
    } else if (name == "disabled") {
        CommodityTradeMode mode = CommodityTradeMode::Buy;
        uint64_t cost = 0;
        uint64_t quantity = 0;
        // More mana would not help with a good that is not traded, so the bank is offered only to
        // a player who cannot afford the item.
        if (!readTerms(mode, cost, quantity) || mode == CommodityTradeMode::NotTraded)
            return;
        Device* device = Device::instance();
        bool bankOffered = device != nullptr && device->hasInAppSupport();
        // With this setting on, the bank is offered only in the paid game type.
        if (bankOffered && shopItemFlag(cfgkey::shop_money_only_paid_version))
            bankOffered = device->getGameType() == Device::GAME_TYPE_PAID;
        if (!bankOffered) {
            showMessage(kPlainTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", std::string(), false, Offer::None);
        } else if (shopItemFlag(cfgkey::disable_query_show_bank)) {
            // The setting skips the question and opens the bank directly.
            showBank();
        } else {
            showMessage(kPlainTag, "SHOP_NO_MANA", "MESSAGEBOX_MORE", "MESSAGEBOX_CANCEL", false, Offer::Bank);
        }
    } else if (name == "icon") {
        showInfo();
    }
}

void ShopItem::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    (void)tag;
    // Taken before any check, so the entry leaves openBoxes_ whichever button closed the box.
    const Offer offer = takeOffer(dialog);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || offer == Offer::None || box->getResult() != JMessageBox::kResultLeft)
        return;
    if (offer == Offer::Bank) {
        showBank();
        return;
    }
    CommodityTradeMode mode = CommodityTradeMode::Buy;
    uint64_t cost = 0;
    uint64_t quantity = 0;
    // The terms may have changed while the box was open, so they are read again, and the trade
    // uses these values. The mana check here is what lets buy and sell use both goods without
    // testing for null.
    if (!readTerms(mode, cost, quantity) || mana() == nullptr)
        return;
    // A box acts only on what it offered, and only while the good still trades that way.
    if (offer == Offer::Sell && mode == CommodityTradeMode::Sell)
        sell(cost, quantity);
    else if (offer == Offer::Buy && mode == CommodityTradeMode::Buy)
        buy(cost, quantity);
}

// Expects the good and mana to exist; a new caller has to check both first, as dialogDidClose
// does.
void ShopItem::sell(uint64_t cost, uint64_t quantity)
{
    Commodity* item = good();
    Commodity* money = mana();
    // Holding less than one lot ends the sale before anything moves, so no mana is paid out for
    // it.
    if (item->getAmount() < quantity)
        return;
    item->consume(quantity);
    money->add(cost, false);
    // Selling "light3" also gives 100 of "light1", whatever the quantity sold.
    if (commodityName_ == "light3")
        if (Commodity* light1 = ScreenServices::commodity("light1"))
            light1->add(100, false);
    sendNamedEvent("event_shop_item_sold", EventValue(static_cast<Widget*>(this)), EventValue(item));
    sendNamedEvent("event_shop_item_anim", EventValue(static_cast<Widget*>(this)), EventValue(getName()));
}

void ShopItem::buy(uint64_t cost, uint64_t quantity)
{
    Commodity* item = good();
    Commodity* money = mana();
    // Noted before spending, because the statistic below is worked out from the difference.
    const uint64_t freeBefore = money->getFree();
    const uint64_t paidBefore = money->getPaid();
    // Payment comes first: if it fails, nothing has been added and the bank opens instead.
    if (!spendCommodity(money, cost)) {
        showBank();
        return;
    }
    item->add(quantity, true);
    // Brings the buttons up to date with the new balance and trade mode before the events go out,
    // instead of waiting for the next frame.
    refresh();
    playBuyEffect();
    sendNamedEvent("event_shop_item_buy", EventValue(static_cast<Widget*>(this)), EventValue(item));
    const uint64_t freeAfter = money->getFree();
    const uint64_t paidAfter = money->getPaid();
    // If 50 mana for light2 takes free from 30 to 0 and paid from 100 to 80, the text is
    // "light2&free_mana=30&paid_mana=20&unlimited_mana=0". The comparisons keep the unsigned
    // subtraction from wrapping when a balance did not fall.
    const std::string statistic =
        fmt::format("{}&free_mana={}&paid_mana={}&unlimited_mana={}", commodityName_,
                    freeBefore > freeAfter ? freeBefore - freeAfter : 0,
                    paidBefore > paidAfter ? paidBefore - paidAfter : 0,
                    shopItemFlag(cfgkey::mana_unlimited_purchased) ? 1 : 0);
    sendNamedEvent("event_shop_item_buy_statistic", EventValue(static_cast<Widget*>(this)), EventValue(statistic));
    sendNamedEvent("event_shop_item_anim", EventValue(static_cast<Widget*>(this)), EventValue(getName()));
    ScreenServices::playSound(buySound_);
}

void ShopItem::playBuyEffect()
{
    // Drops a flash still running, so quick purchases do not pile up effects on the icon.
    effects_.clear();
    JButton* icon = iconButton_.get();
    if (icon == nullptr)
        return;
    auto* blink = new ActionColor;
    blink->setTarget(icon);
    // Both ends share the lower 24 bits; only the top byte runs, from 0 to 0xFF. With
    // shopBlinkEase over 700 ms each of the five flashes lasts 140 ms, driven by effects_.update
    // in update.
    const uint32_t colour = icon->getColor() & 0x00FFFFFFu;
    blink->setFrom(colour);
    blink->setTo(colour | 0xFF000000u);
    blink->setDuration(JTime::fromMilliseconds(700.0));
    blink->setModifier(&shopBlinkEase);
    effects_.add(blink, true);

    Widget* parent = icon->getParent();
    // The flash is already under way here; only the particles need a parent.
    if (parent == nullptr)
        return;
    auto* particles = new ParticleWidget("buy_particles");
    particles->setFile(kParticleFile);
    particles->setLifeTime(100.0f);
    // The parent owns the particle widget from here on, so the item keeps no pointer to it.
    particles->setOwnedByParent(true);
    parent->addChild(particles, 2010, true);
    particles->willAppear();
    const ofRectangle bounds = icon->getBounds();
    particles->setPosition(ofPoint(bounds.width / 2.0f, bounds.height / 2.0f));
}

void ShopItem::describe(std::string& out) const
{
    Widget::describe(out);
    // Mode and cost are those of the last refresh; mode=-1 means that no refresh has yet found
    // both the good and mana.
    out += fmt::format(" good={} mode={} cost={} old={}", commodityName_, shownMode_, shownCost_, oldPrice_);
}
