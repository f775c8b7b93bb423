/*
 * Shows one store product with its price, extra pack, sale badge and timer, and asks before a
 * purchase goes out. `refresh` works out the whole display from the configuration, the store items
 * and the offers; it runs when the widget appears and again on the events it subscribes to. The
 * price helpers compare products by what their packs hold and return 0 when they cannot. A
 * purchase takes two steps: `handleCommand` stores it under a tag and opens a box, and
 * `dialogDidClose` looks up that tag and dispatches the stored command.
 */
#include "shop/InAppWidget.h"

#include "bonus/AutoOffers.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/InappTimer.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/TextFormat.h"
#include "screens/ScreenServices.h"
#include "shop/InAppManager.h"
#include "shop/PriceFormat.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <fmt/format.h>

namespace {

constexpr const char* kUpdateInappWidget = "e_update_inapp_widget";
constexpr size_t kSaleTextLimit = 127;

InAppManager* inAppManager()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getInAppManager() : nullptr;
}

std::string configText(const std::string& key)
{
    Config* config = ScreenServices::config();
    return config != nullptr ? config->getString(key) : std::string();
}

// The first amount of the pack registered under the name; 0 without one.
int64_t firstPackAmount(const std::string& name)
{
    std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(name);
    return pack != nullptr && !pack->items.empty() ? pack->items.front().amount : 0;
}

// The text cut to at most `limit` bytes, never inside a UTF-8 character.
std::string cutAtCharacter(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // starts it. With a limit of 127 and a two-byte character at 126 and 127, byte 127 is a
    // continuation and 126 is not: 126 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void trimSpaces(std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

} // namespace

std::string formatPriceText(const std::string& input)
{
    std::string text = input;
    size_t rub = text.find("RUB");
    if (rub != std::string::npos) {
        text.erase(rub, 3);
        // Trimmed before the suffix is added, since "RUB 75.00" leaves a leading space and "75.00
        // RUB" a trailing one; both become "75.00p." here.
        trimSpaces(text);
        text += "p.";
    }
    static const std::string kRoubles = "руб.";
    if (text.size() > kRoubles.size() && text.compare(text.size() - kRoubles.size(), kRoubles.size(), kRoubles) == 0) {
        text.erase(text.size() - kRoubles.size());
        text += "p.";
    }
    size_t zeros = text.find(",00");
    if (zeros == std::string::npos)
        zeros = text.find(".00");
    if (zeros != std::string::npos) {
        size_t after = zeros + 3;
        // A digit after the zeros means they belong to a larger number: in "1,000" the match is
        // followed by another 0, so nothing is cut. In "75.00p." the next character is "p", which
        // gives "75p.".
        if (after >= text.size() || text[after] < '0' || text[after] > '9')
            text.erase(zeros, 3);
    }
    return text;
}

int computeSalePercent(Json& product, const std::string& productId, const std::string& referenceKey,
                       const std::string& good)
{
    Json reference(configText(referenceKey));
    std::shared_ptr<BonusPack> referencePack = ScreenServices::bonusPack(reference.get("what").asString());
    std::shared_ptr<BonusPack> productPack = ScreenServices::bonusPack(product.get("what").asString());
    if (referencePack == nullptr || productPack == nullptr)
        return 0;
    std::shared_ptr<BonusPack> referenceExtra = ScreenServices::bonusPack(reference.get("bonus").asString());
    std::shared_ptr<BonusPack> productExtra = ScreenServices::bonusPack(product.get("bonus").asString());
    int64_t c = referencePack->getAmount(good) + (referenceExtra != nullptr ? referenceExtra->getAmount(good) : 0);
    int64_t d = productPack->getAmount(good) + (productExtra != nullptr ? productExtra->getAmount(good) : 0);
    int64_t referencePrice = 0;
    int64_t productPrice = 0;
    InAppManager* manager = inAppManager();
    std::string referenceId = reference.get("what").asString();
    if (manager != nullptr) {
        for (const Device::InAppItem& item : manager->getStoreItems()) {
            if (item.id == referenceId)
                referencePrice = extractNumber(item);
            else if (item.id == productId)
                productPrice = extractNumber(item);
        }
    }
    if (d <= 0 || c <= 0 || referencePrice <= 0 || productPrice <= 0)
        return 0;
    int64_t scaled = 0;
    if (__builtin_mul_overflow(c, productPrice, &scaled) || __builtin_mul_overflow(scaled, int64_t{100}, &scaled))
        return 0;
    // The product's unit price as a percentage of the reference's, taken from 100. With 200 mana
    // for 100 as the reference and 500 mana for 200 as the product: 200 * 200 * 100 = 4000000, /
    // 500 = 8000, / 100 = 80, so 20 percent. The divisions round down, so the saving rounds up; a
    // product dearer per good can give a negative result.
    int64_t percent = 100 - (scaled / d) / referencePrice;
    return percent < INT32_MIN || percent > INT32_MAX ? 0 : static_cast<int>(percent);
}

uint64_t computeOldPrice(const Device::InAppItem* reference, const Device::InAppItem* item)
{
    if (reference == nullptr || item == nullptr)
        return 0;
    int64_t referenceAmount = firstPackAmount(reference->id);
    int64_t amount = firstPackAmount(item->id);
    if (referenceAmount <= 0 || amount <= 0)
        return 0;
    // With a reference of 200 for 100, a pack of 1000 costs 100 / 200 * 1000 = 500 at that rate.
    double price = static_cast<double>(extractNumber(*reference)) / static_cast<double>(referenceAmount) *
                   static_cast<double>(amount);
    // Converting a double beyond the range of uint64_t is undefined, so anything from 1.8e19, just
    // under the limit of about 1.84e19, counts as no old price.
    return price >= 1.8e19 ? 0 : static_cast<uint64_t>(price);
}

InAppWidget::InAppWidget() = default;

InAppWidget::~InAppWidget() = default;

void InAppWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    referenceProduct_ = getCheapestManaProduct();
}

void InAppWidget::willAppear()
{
    Widget::willAppear();
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    // Called directly as well, because events sent while the widget was unsubscribed have not
    // reached it.
    refresh();
    subscribe(kUpdateInappWidget);
    subscribe(kEventInappBought);
}

void InAppWidget::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool InAppWidget::onEvent(const Event& event)
{
    if (event.name == kUpdateInappWidget || event.name == kEventInappBought)
        refresh();
    return false;
}

void InAppWidget::setPriceLabel(Label* label, const std::string& priceText)
{
    if (label != nullptr)
        label->setText(false, formatPriceText(priceText));
}

void InAppWidget::refresh()
{
    const std::string& key = getName();
    Config* config = ScreenServices::config();
    InAppManager* manager = inAppManager();
    AutoOffers* offers = AutoOffers::instance();
    bool doubled = config != nullptr && config->getBool("inapp_mulx2_bonuses_enabled") &&
                   offers->getInappOfferType(key) == 2;
    Json offered(configText(offers->getX2ProductKey(key)));
    Json product(configText(key));
    InappTimer* timer = findChildAs<InappTimer>("timer", true);
    std::string id;
    std::string saleText;
    std::shared_ptr<BonusPack> bonus;
    if (!product.isEmpty()) {
        id = product.get("id").asString();
        int sale = computeSalePercent(product, id, "inapp1", "mana");
        if (sale > 0) {
            ScreenServices* services = ScreenServices::instance();
            std::string format = services != nullptr ? services->localize("SHOP_BONUS_SALE_PERCENTS")
                                                     : std::string("SHOP_BONUS_SALE_PERCENTS");
            saleText = cutAtCharacter(formatText(format, std::to_string(sale)), kSaleTextLimit);
        }
        const InAppProduct* record = manager != nullptr ? manager->getProduct(key) : nullptr;
        int64_t end = 0;
        bonus = record != nullptr ? record->getBonus(&end) : nullptr;
        // An end of 0 means no limit, so only a real end is held against the clock. Dropping the
        // bonus here also sets the timer to 0.
        if (end != 0 && ScreenServices::currentTime() >= end)
            bonus = nullptr;
        if (timer != nullptr)
            timer->setEndTime(bonus != nullptr ? end : 0);
    }
    if (id.empty())
        id = key;

    bool oldPriceShown = false;
    Label* price = findChildAs<Label>("price", true);
    // Prices are read only in state 0; a busy lock, a running request or a failed one shows dashes
    // until a later refresh.
    if (manager == nullptr || manager->getProductsRequestState() != 0) {
        if (price != nullptr)
            price->setText(true, "---");
    } else {
        std::optional<Device::InAppItem> item = manager->findProductId(id);
        if (!item) {
            if (price != nullptr)
                price->setText(true, "---");
        } else {
            setPriceLabel(price, item->price);
            if (!referenceProduct_.empty()) {
                std::optional<Device::InAppItem> reference = manager->findProductId(referenceProduct_);
                uint64_t old = computeOldPrice(reference ? &*reference : nullptr, &*item);
                // Shown only when the item undercuts the reference rate: a price of 400 against a
                // computed 500 shows the old price, 500 or more does not.
                if (old != 0 && static_cast<uint64_t>(extractNumber(*item)) < old) {
                    PriceFormat format = parsePriceFormat(item->price);
                    setPriceLabel(findChildAs<Label>("old_price", true), formatLocalPrice(format, old));
                    oldPriceShown = true;
                }
            }
        }
    }
    // Set in both directions, since an earlier refresh may have left these visible.
    if (Widget* old = findChild("old_price", true))
        old->setVisible(oldPriceShown);
    if (Widget* cross = findChild("cross_out", true))
        cross->setVisible(oldPriceShown);

    if (Label* manna = findChildAs<Label>("manna", true)) {
        // A negative amount would turn into a huge number in the unsigned cast, hence the floor of
        // 0.
        if (std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(product.get("what").asString()))
            manna->setText(false, fmt::format("{}", static_cast<uint64_t>(std::max<int64_t>(pack->getAmount("mana"), 0))));
    }
    if (Label* sms = findChildAs<Label>("pay_by_sms", true))
        sms->setText(true, "SHOP_PAY_BY_SMS");

    if (Widget* abox = findChild("abox", true)) {
        if (doubled) {
            std::shared_ptr<BonusPack> offeredPack = ScreenServices::bonusPack(offered.get("what").asString());
            std::shared_ptr<BonusPack> ownPack = ScreenServices::bonusPack(product.get("what").asString());
            if (offeredPack != nullptr && ownPack != nullptr) {
                bool sold = manager != nullptr && manager->findProductId(offered.get("id").asString()).has_value();
                // The badge gets only the surplus: an offered pack of 1000 mana against an own
                // pack of 500 passes 500.
                BonusPackWidget::showX2(abox, offeredPack->getAmount("mana") - ownPack->getAmount("mana"), sold);
            }
        } else {
            BonusPackWidget::showBonusPack(abox, bonus.get(), true);
        }
    }

    if (!saleText.empty()) {
        if (Label* star = findChildAs<Label>("text_star", true))
            star->setText(false, saleText);
    } else if (Widget* stars = findChild("stars", true)) {
        if (Widget* parent = stars->getParent())
            parent->removeChild(stars);
    }

    // The buy buttons and the bought sign exclude each other. A layout without "bought_btn" keeps
    // its buy buttons as they are.
    if (Widget* bought = findChild("bought_btn", true)) {
        bool unlimited = config != nullptr && config->getBool("mana_unlimited_purchased");
        if (Widget* buyButton = findChild("buy_btn", true))
            buyButton->setVisible(!unlimited);
        if (Widget* invisible = findChild("buy_btn_invisible", true))
            invisible->setVisible(!unlimited);
        bought->setVisible(unlimited);
    }

    // Comes last because a limited offer overrides what was set above: its end replaces the bonus
    // end in the timer, and the whole widget hides once it has passed. An end of 0 leaves the
    // visibility alone.
    int64_t offerEnd = offers->getOfferEndTime(key);
    if (offerEnd != 0) {
        bool running = ScreenServices::currentTime() < offerEnd;
        setVisible(running);
        if (running && timer != nullptr)
            timer->setEndTime(offerEnd);
    }
}

// The first parameter is the text of the box; the rest are the members of a JSON object written
// with apostrophes. After the text, 'cmd_buy':'x' and 'param_buy':'y' become
// {"cmd_buy":"x","param_buy":"y"}. Every apostrophe turns into a quote, so a value must not
// contain one.
bool InAppWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != kHandlerName || params.empty())
        return false;
    std::string purchase = "{";
    for (size_t i = 1; i < params.size(); ++i) {
        if (i > 1)
            purchase += ",";
        purchase += params[i];
    }
    purchase += "}";
    for (char& c : purchase)
        if (c == '\'')
            c = '"';
    uint64_t tag = nextTag_++;
    // Stored before the box opens, so that its answer finds the entry. Each box gets a new tag,
    // which keeps the purchases of several boxes apart.
    pendingPurchases_[tag] = purchase;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, tag, params[0], "SHOP_SCR_BUY", "DISMISS");
    return true;
}

void InAppWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto found = pendingPurchases_.find(tag);
    if (found == pendingPurchases_.end())
        return;
    std::string purchase = std::move(found->second);
    // Removed whatever the answer, and before the dispatch, so one box can start at most one
    // purchase.
    pendingPurchases_.erase(found);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    Json json(purchase);
    std::string word = json.get("cmd_buy").asString();
    if (word.empty())
        return;
    CommandDispatcher::instance().dispatch(
        Command(word, {json.get("param_buy").asString(), json.get("param_type").asString()}, ""));
}
