/*
 * Picks one sale offer at a time, a good discounted for mana or an in-app product with a bonus,
 * and shows it in a message box. An appearance or the show event leads to tryShow, which rebuilds
 * the offer table from the config, merges in the saved showing times, chooses an entry and queues
 * a box. The chosen offer is stored under a tag in queued_, and the dialog callbacks use that tag
 * to fill the box and to buy. Saving the table afterwards makes the offers take turns across
 * sessions.
 */
#include "shop/ActionNotification.h"

#include "bonus/BonusPack.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/Json.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "shop/PriceFormat.h"
#include "shop/SpendCommodity.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace {

constexpr const char* kShowAction = "e_show_action";
constexpr const char* kLastActionTable = "last_action_table";
// Starting ranks for offers not shown yet; the lowest rank is chosen. Once shown, an entry's rank
// becomes the current time, so new in-app offers come first, then new discounts, then the offer
// shown longest ago.
constexpr int64_t kInAppShowIn = 1;
constexpr int64_t kDiscountShowIn = 2;

bool endsJsonNumber(char c)
{
    return c == '\0' || c == ',' || c == ';' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\r' ||
           c == '\n';
}

// The document reader keeps 32 bits of an integer. Times after 2038 would
// wrap, so integers outside that range are handed to it as strings, which the
// readers below turn back into 64-bit numbers.
std::string quoteWideIntegers(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Digits inside a string are text and must not be quoted again, so strings are copied
        // unchanged.
        if (inString) {
            out += c;
            // An escape is copied as a pair, so that \" does not end the string early.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            bool integer = true;
            while (end < text.size() && !endsJsonNumber(text[end])) {
                // Numbers with a fraction or an exponent pass through unquoted, for the reader to
                // take as floats.
                if (text[end] == '.' || text[end] == 'e' || text[end] == 'E')
                    integer = false;
                ++end;
            }
            const std::string token = text.substr(i, end - i);
            bool wide = false;
            // Nine characters or fewer fit into 32 bits, so only longer tokens are converted. For
            // example, 2147483647 stays a number and 4102444800 becomes "4102444800".
            if (integer && token.size() > 9) {
                // strtoll sets errno on overflow but does not clear it on success, so an old error
                // would otherwise count as a wide number.
                errno = 0;
                const long long value = std::strtoll(token.c_str(), nullptr, 10);
                wide = errno != 0 || value > std::numeric_limits<int32_t>::max() ||
                       value < std::numeric_limits<int32_t>::min();
            }
            if (wide)
                out += '"' + token + '"';
            else
                out += token;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::unique_ptr<Json> parseWide(const std::string& text)
{
    return std::make_unique<Json>(quoteWideIntegers(text));
}

// A time or count member as a 64-bit number: integers, their decimal text, or
// floats; the fallback for a missing member or another type.
int64_t readWide(const JsonNode& node, int64_t fallback)
{
    if (node.isNull())
        return fallback;
    switch (node.type()) {
    case JSON_INT:
    case JSON_STRING:
        // Text that does not start with a number gives 0, not the fallback, and a number beyond 64
        // bits is held at the nearest limit.
        return std::strtoll(node.asString().c_str(), nullptr, 10);
    case JSON_FLOAT:
        return static_cast<int64_t>(node.asFloat());
    default:
        return fallback;
    }
}

// Stores into an integer member (nothing for another type), keeping all 64 bits.
void writeWide(const JsonNode& node, int64_t value)
{
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        node.setInt(static_cast<int>(value));
    else
        node.setUInt(static_cast<uint64_t>(value));
}

// The discounted price: price + (price ÷ -100) × discount in single precision,
// truncated toward zero.
int64_t discountedPrice(uint64_t price, int64_t discount)
{
    const float base = static_cast<float>(price);
    // For example, a price of 200 with discount 25 is 200 + (-2 × 25) = 150. A discount above 100
    // gives a negative price, which the callers handle.
    const float value = base + (base / -100.0f) * static_cast<float>(discount);
    if (!(value == value))
        return 0;
    // The bounds lie just inside the 64-bit range, because converting a float outside it to an
    // integer is undefined.
    if (value >= 9.2e18f)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18f)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

void setLabel(Widget* root, const std::string& name, const std::string& text)
{
    // A label missing from the box layout is skipped, so a layout may leave out any of them.
    if (Label* label = root->findChildAs<Label>(name, true))
        label->setText(false, text);
}

InAppManager* inAppManager()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getInAppManager() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- helpers

void copyJsonNode(const JsonNode& destination, const JsonNode& source)
{
    // Adds a deep copy of the source under its own name; objects and arrays are copied by
    // recursion, and a null source adds nothing.
    if (source.isNull())
        return;
    const JsonType type = static_cast<JsonType>(source.type());
    JsonNode added = destination.add(source.name(), type);
    switch (type) {
    case JSON_OBJECT:
    case JSON_ARRAY:
        for (JsonNode child = source.firstChild(); !child.isNull(); child.next())
            copyJsonNode(added, child);
        break;
    case JSON_STRING:
        // Wide integers quoted by parseWide arrive here as strings and stay strings, which
        // readWide accepts as numbers.
        added.setString(source.asString());
        break;
    case JSON_INT:
        writeWide(added, readWide(source, 0));
        break;
    case JSON_FLOAT:
        added.setFloat(source.asFloat());
        break;
    case JSON_BOOL:
        added.setBool(source.asBool());
        break;
    default:
        break;
    }
}

void setIconImage(Widget* widget, const std::string& path)
{
    // An empty path leaves the present picture in place instead of clearing it.
    if (widget == nullptr || path.empty())
        return;
    if (JImage* old = widget->findChildAs<JImage>("img", true)) {
        if (Widget* parent = old->getParent()) {
            // Ownership is settled before the removal, and the old picture is not touched after
            // it.
            old->setOwnedByParent(true);
            parent->removeChild(old);
        }
    }
    // The name "img" is what the next call searches for, so a widget filled again has its picture
    // replaced and not stacked.
    auto* image = new JImage("img");
    ImageManager* cache = WidgetServices::imageCache();
    image->setImage(cache != nullptr ? cache->getImage(path) : nullptr);
    image->setImageName(path);
    image->setOwnedByParent(true);
    image->willAppear();
    widget->addChild(image, 0, true);
}

const Device::InAppItem* findStoreItem(const std::vector<Device::InAppItem>& items, const std::string& id)
{
    if (id.empty())
        return nullptr;
    // The result points into the caller's vector and is valid only as long as that vector is alive
    // and unchanged. With duplicate ids the first item wins.
    for (const Device::InAppItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

uint64_t oldPriceAmount(const Device::InAppItem* reference, const Device::InAppItem* offered)
{
    // Works out what the offered amount would cost at the reference product's rate, where the
    // reference price is the number in its id. Only the first item of each pack counts, and 0
    // means that there is no old price to show.
    if (reference == nullptr || offered == nullptr)
        return 0;
    const int referenceNumber = extractNumber(reference->id);
    std::shared_ptr<BonusPack> referencePack = ScreenServices::bonusPack(reference->id);
    std::shared_ptr<BonusPack> offeredPack = ScreenServices::bonusPack(offered->id);
    if (referencePack == nullptr || offeredPack == nullptr || referencePack->items.empty() ||
        offeredPack->items.empty())
        return 0;
    const int64_t referenceAmount = referencePack->items.front().amount;
    // No rate without a reference amount: the old price is hidden.
    if (referenceAmount == 0)
        return 0;
    // With a reference number of 100 for 400 units, an offered pack of 1600 gives 100 / 400 × 1600
    // = 400.
    const float value = static_cast<float>(referenceNumber) / static_cast<float>(referenceAmount) *
                        static_cast<float>(offeredPack->items.front().amount);
    // Written as a negated test so that a NaN is rejected along with zero and negative values.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.8e19f)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(value);
}

// ---------------------------------------------------------------- the notification

ActionNotification::ActionNotification() : Widget(kWidgetName)
{
    bankBox_ = std::make_unique<JMessageBox>(kBankBoxFile);
    shopBox_ = std::make_unique<JMessageBox>(kShopBoxFile);
    std::string text;
    Device* device = Device::instance();
    // If the file cannot be read, the document has no root, and willAppear then returns before
    // subscribing, so no offer is shown.
    if (device != nullptr && device->readResource(ScreenServices::dataPath(kInappFile), text))
        xmlParseDocument(inappXml_, text, kInappFile);
}

ActionNotification::~ActionNotification()
{
    unsubscribeAll();
}

void ActionNotification::ensure(Widget* layout)
{
    // Safe to repeat for the same layout: a notification already there is found by its name and no
    // second one is added.
    if (layout == nullptr || layout->findChild(kWidgetName, true) != nullptr)
        return;
    auto* notification = new ActionNotification;
    notification->setOwnedByParent(true);
    layout->addChild(notification, 0, true);
}

void ActionNotification::willAppear()
{
    Widget::willAppear();
    forced_ = false;
    if (inappXml_.RootElement() == nullptr)
        return;
    subscribe(kShowAction);
    GameFlow* flow = ScreenServices::gameFlow();
    ScreenServices* services = ScreenServices::instance();
    const int64_t saleLeft = services != nullptr ? services->getSaleSecondsLeft() : 0;
    // The unprompted showing needs a running sale and more than 10 opened elements. The show event
    // goes round both conditions.
    if (saleLeft != 0 && flow != nullptr && flow->getOpenedElementsMap().size() > 10)
        tryShow();
}

void ActionNotification::didDisappear()
{
    // queued_ is left as it is, so a box that is still waiting or open keeps its offer.
    unsubscribeAll();
    Widget::didDisappear();
}

bool ActionNotification::onEvent(const Event& event)
{
    if (event.name == kShowAction) {
        // Lifts only the waiting time; the manager's permission and the choice of an affordable
        // offer still apply.
        forced_ = true;
        tryShow();
    }
    return false;
}

void ActionNotification::tryShow()
{
    InAppManager* manager = inAppManager();
    if (manager == nullptr || !manager->allowsActionBox())
        return;
    // Must come before the delay test, which reads the last showing time from the rebuilt table.
    rebuildActionTable();
    if (!forced_ && !isDelayOver())
        return;
    forced_ = false;
    if (chooseAction() && offer_.item != nullptr) {
        const std::string type = offer_.item->get("type").asString();
        if (type == "discounts" && shopBox_ != nullptr) {
            if (ScreenServices::commodity(offer_.name) == nullptr)
                return;
            // chooseAction does not set the kind, but queueBox compares it and the dialog
            // callbacks use it to pick the filling and buying methods.
            offer_.kind = ActionOffer::kDiscount;
            queueBox(shopBox_.get());
        } else if (type == "inapp") {
            offer_.kind = ActionOffer::kInApp;
            queueBox(bankBox_.get());
        }
    }
    // Saved whether or not a box was queued: a chosen entry already carries its new time and so
    // goes behind the others.
    saveActionTable();
}

bool ActionNotification::queueBox(JMessageBox* box)
{
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr || box == nullptr)
        return false;
    // A box is queued once at a time; it keeps the offer it was queued with.
    for (const auto& [tag, queued] : queued_) {
        // Each kind has exactly one box, so a stored offer of the same kind means that this box is
        // in use.
        if (queued.kind == offer_.kind) {
            ofLog(OF_LOG_NOTICE, "sale notification: the %s box is still open; %s waits for the next turn",
                  offer_.kind == ActionOffer::kInApp ? "bank" : "shop", offer_.name.c_str());
            return false;
        }
    }
    const uint64_t tag = nextTag_++;
    // Stored before the box is handed over, so that dialogWillShow can find it as soon as it is
    // called. The copy keeps the open box independent of later changes to offer_.
    queued_[tag] = offer_.clone();
    if (services->fillMessageBox(box, this, tag, std::string(), "ACTION_BUY_NOW", "x") == nullptr) {
        queued_.erase(tag);
        return false;
    }
    return true;
}

void ActionNotification::rebuildActionTable()
{
    // Built anew each time, so offers that have left the config drop out and only their times
    // could survive from the saved table.
    actionTable_ = std::make_unique<Json>("{}");
    JsonNode items = actionTable_->add("items", JSON_OBJECT);
    actionTable_->add("lastTimeShow", JSON_INT).setInt(0);
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const int64_t now = ScreenServices::currentTime();

    std::vector<std::string> keys;
    config->getKeys(keys, "inapp", true);
    for (const std::string& key : keys) {
        std::unique_ptr<Json> product = parseWide(config->getString(key));
        JsonNode disabled = product->get("disabled");
        if (!disabled.isNull() && disabled.asBool())
            continue;
        // A missing end time falls back to now and fails the test, so a product without an end
        // time is not offered.
        if (readWide(product->get("bonusEndTime"), now) <= now)
            continue;
        if (product->get("bonus").isNull())
            continue;
        JsonNode entry = items.add(key, JSON_OBJECT);
        for (JsonNode member = product->firstChild(); !member.isNull(); member.next())
            copyJsonNode(entry, member);
        entry.add("type", JSON_STRING).setString("inapp");
        writeWide(entry.add("showIn", JSON_INT), kInAppShowIn);
    }

    std::unique_ptr<Json> discounts = parseWide(config->getString(cfgkey::price_shop_discounts));
    if (!discounts->isEmpty()) {
        // A discount entry holds its value under its own name: a member "x" of -20 becomes "x":
        // {"x": -20, "type": "discounts", "showIn": 2}. This is why later code reads the value
        // with the good's name.
        for (JsonNode member = discounts->firstChild(); !member.isNull(); member.next()) {
            JsonNode entry = items.add(member.name(), JSON_OBJECT);
            copyJsonNode(entry, member);
            entry.add("type", JSON_STRING).setString("discounts");
            writeWide(entry.add("showIn", JSON_INT), kDiscountShowIn);
        }
    }

    std::unique_ptr<Json> saved = parseWide(config->getString(kLastActionTable));
    JsonNode savedItems = saved->get("items");
    // Saved ranks replace the starting ones, but only for entries still on offer. A saved entry
    // without "showIn" ranks as 0, ahead of all starting ranks.
    for (JsonNode entry = items.firstChild(); !entry.isNull(); entry.next()) {
        JsonNode savedEntry = savedItems.get(entry.name());
        if (!savedEntry.isNull())
            writeWide(entry.add("showIn", JSON_INT), readWide(savedEntry.get("showIn"), 0));
    }
    JsonNode savedLast = saved->get("lastTimeShow");
    if (!savedLast.isNull())
        writeWide(actionTable_->get("lastTimeShow"), readWide(savedLast, 0));
    ofLog(OF_LOG_NOTICE, "sale notification table: %s", actionTable_->toString(std::string()).c_str());
}

bool ActionNotification::isDelayOver() const
{
    if (actionTable_ == nullptr)
        return false;
    const uint64_t last = static_cast<uint64_t>(readWide(actionTable_->get("lastTimeShow"), 0));
    const uint64_t now = static_cast<uint64_t>(ScreenServices::currentTime());
    Config* config = ScreenServices::config();
    const uint64_t delay = config != nullptr ? config->getUInt(cfgkey::time_action_delay) : 0;
    // With a last showing at 1000 and a delay of 600, 1599 is too early and 1600 is enough. A
    // clock set back before the last showing also counts as too early.
    return now >= saturatingAdd(last, delay) && now >= last;
}

bool ActionNotification::chooseAction()
{
    if (actionTable_ == nullptr)
        return false;
    offer_.reset();
    JsonNode items = actionTable_->get("items");
    if (items.isNull())
        return false;
    Commodity* mana = ScreenServices::commodity("mana");
    const uint64_t manaAmount = mana != nullptr ? mana->getAmount() : 0;
    InAppManager* manager = inAppManager();
    // Only state 0 lets in-app products through, so the 1 used without a manager leaves just the
    // discounts.
    const int requestState = manager != nullptr ? manager->getProductsRequestState() : 1;

    JsonNode best;
    int64_t bestShowIn = 0;
    int64_t bestPrice = 0;
    for (JsonNode entry = items.firstChild(); !entry.isNull(); entry.next()) {
        const int64_t showIn = readWide(entry.get("showIn"), 0);
        const JsonNode typeNode = entry.get("type");
        const std::string type = typeNode.type() == JSON_STRING ? typeNode.asString() : std::string();
        const std::string key = entry.name();
        int64_t price = 0;
        if (type == "discounts") {
            Commodity* good = ScreenServices::commodity(key);
            if (good == nullptr)
                continue;
            float factor = 1.0f;
            uint64_t count = 0;
            // Goods whose present trade terms are not a purchase cannot be offered at a discount.
            if (good->getTradeTerms(factor, count) != CommodityTradeMode::Buy)
                continue;
            // A good without a price is offered at no discount.
            const uint64_t base = good->getInfo().getPrice();
            if (base == 0)
                continue;
            // The sign is dropped, so -20 and 20 both mean 20 % off.
            const int64_t discount = std::llabs(static_cast<long long>(readWide(entry.get(key), 0)));
            price = discountedPrice(base, discount);
        } else if (type == "inapp") {
            if (requestState != 0)
                continue;
            if (key == "inappStarterKit" && !isStarterKitOfferAvailable())
                continue;
        }
        // Leaves out discounts above 100 %, whose price is negative, and goods the player cannot
        // pay for now: with 100 mana, a price of 150 is skipped. In-app products keep a price of 0
        // here and pass.
        if (price < 0 || static_cast<uint64_t>(price) > manaAmount)
            continue;
        // The strict comparison keeps the earlier entry when ranks are equal.
        if (best.isNull() || showIn < bestShowIn) {
            best = entry;
            bestShowIn = showIn;
            bestPrice = price;
        }
    }
    if (best.isNull())
        return false;
    offer_.name = best.name();
    // Copied through text, so the offer does not depend on the table, which the next rebuild
    // replaces.
    offer_.item = std::make_unique<Json>(best.toString(std::string()));
    offer_.price = static_cast<uint64_t>(bestPrice);
    const int64_t now = ScreenServices::currentTime();
    // The entry is still part of actionTable_, so this writes the new rank into the table that
    // tryShow saves.
    writeWide(best.get("showIn"), now);
    writeWide(actionTable_->get("lastTimeShow"), now);
    return true;
}

void ActionNotification::saveActionTable()
{
    Config* config = ScreenServices::config();
    // Uses the same key that rebuildActionTable reads back, which closes the circle of turns.
    if (actionTable_ != nullptr && config != nullptr)
        config->setString(kLastActionTable, actionTable_->toString(std::string()));
}

const ActionOffer* ActionNotification::findQueuedOffer(uint64_t tag) const
{
    auto found = queued_.find(tag);
    // Points into queued_ and is valid until dialogDidClose erases the entry.
    return found != queued_.end() ? &found->second : nullptr;
}

void ActionNotification::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    const ActionOffer* offer = findQueuedOffer(tag);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (offer == nullptr || box == nullptr)
        return;
    if (offer->kind == ActionOffer::kInApp)
        fillBankBox(box, *offer);
    else if (offer->kind == ActionOffer::kDiscount)
        fillShopBox(box, *offer);
}

void ActionNotification::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto found = queued_.find(tag);
    if (found == queued_.end())
        return;
    // Moved out and erased before anything is bought, so the box is free for a new offer however
    // it was closed. Only the left result goes on to a purchase.
    ActionOffer offer = std::move(found->second);
    queued_.erase(found);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    if (offer.kind == ActionOffer::kInApp)
        buyInApp(offer);
    else if (offer.kind == ActionOffer::kDiscount)
        buyDiscount(offer);
}

void ActionNotification::fillShopBox(JMessageBox* box, const ActionOffer& offer)
{
    if (box == nullptr || offer.item == nullptr || offer.item->isEmpty())
        return;
    Commodity* good = ScreenServices::commodity(offer.name);
    if (good == nullptr)
        return;
    // Done before the child lookups below, so that they search the loaded layout.
    box->loadPendingXml();
    const CommodityInfo& info = good->getInfo();
    if (Widget* icon = box->findChild("icon", true)) {
        setIconImage(icon, info.getBigIcon());
        if (Label* qty = icon->findChildAs<Label>("qty", true)) {
            qty->setText(false, fmt::format("+{}", info.getAmount()));
            qty->setVisible(info.getAmount() != 0);
        }
    }
    const uint64_t price = info.getPrice();
    const int64_t discount = std::llabs(static_cast<long long>(readWide(offer.item->get(offer.name), 0)));
    // The price is computed again from the good's current price and held at 0 or more. For 200 and
    // a discount of 25 the labels read "200", "150" and "-25%".
    const int64_t discounted = std::max<int64_t>(discountedPrice(price, discount), 0);
    setLabel(box, "price", fmt::format("{}", price));
    setLabel(box, "discount_shadow", fmt::format("{}", discounted));
    setLabel(box, "discount", fmt::format("{}", discounted));
    setLabel(box, "discount_percent_shadow", fmt::format("{}%", -discount));
    setLabel(box, "discount_percent", fmt::format("{}%", -discount));
}

void ActionNotification::fillBankSlot(Widget* slot, const BonusPackItem& item)
{
    if (slot == nullptr)
        return;
    // An item without a good keeps the slot's present picture, but its amount is still written.
    if (item.commodity != nullptr)
        setIconImage(slot, item.commodity->getInfo().getIcon());
    if (Label* qty = slot->findChildAs<Label>("qty", false)) {
        qty->setVisible(item.showAmount);
        qty->setText(false, fmt::format("{}", item.amount));
    }
}

void ActionNotification::fillBankBox(JMessageBox* box, const ActionOffer& offer)
{
    if (box == nullptr || offer.item == nullptr || offer.item->isEmpty())
        return;
    box->loadPendingXml();
    std::vector<Widget*> slots;
    for (const char* name : {"slot_0", "slot_1"}) {
        if (Widget* slot = box->findChild(name, true)) {
            // Slots start hidden and are shown again only for items that exist: one bonus item
            // shows slot_0 alone, and items beyond the slots found are not shown.
            slot->setVisible(false);
            slots.push_back(slot);
        }
    }
    if (std::shared_ptr<BonusPack> bonus = ScreenServices::bonusPack(offer.item->get("bonus").asString())) {
        for (size_t i = 0; i < slots.size() && i < bonus->items.size(); ++i) {
            slots[i]->setVisible(true);
            fillBankSlot(slots[i], bonus->items[i]);
        }
    }
    if (std::shared_ptr<BonusPack> what = ScreenServices::bonusPack(offer.item->get("what").asString())) {
        if (!what->items.empty())
            setLabel(box, "mana", fmt::format("{}", what->items.front().amount));
    }
    if (const TiXmlElement* root = inappXml_.RootElement()) {
        const TiXmlElement* product = offer.name.empty() ? nullptr : root->FirstChildElement(offer.name.c_str());
        Widget* bag = box->findChild("bag", true);
        if (product != nullptr && bag != nullptr) {
            const TiXmlElement* icon = product->FirstChildElement("icon");
            const char* text = icon != nullptr ? icon->GetText() : nullptr;
            const std::string path = text != nullptr ? text : "";
            // A path that the check turns down is logged and the bag keeps its picture. An empty
            // path goes through because setIconImage ignores it.
            if (path.empty() || isContainedRelativePath(path))
                setIconImage(bag, path);
            else
                ofLog(OF_LOG_WARNING, "%s: picture path %s of %s refused", kInappFile, path.c_str(),
                      offer.name.c_str());
        }
    }
    InAppManager* manager = inAppManager();
    // Kept in a local variable because reference and offered point into it until the end of the
    // method.
    const std::vector<Device::InAppItem> storeItems =
        manager != nullptr ? manager->getStoreItems() : std::vector<Device::InAppItem>();
    const Device::InAppItem* reference = findStoreItem(storeItems, getCheapestManaProduct());
    const Device::InAppItem* offered = findStoreItem(storeItems, offer.item->get("id").asString());
    const uint64_t wideAmount = oldPriceAmount(reference, offered);
    // Limited to the 32-bit maximum, so the narrowing cannot turn a large amount negative and hide
    // the old price.
    const int32_t amount = static_cast<int32_t>(std::min<uint64_t>(wideAmount, INT32_MAX));
    std::string oldPrice = "---";
    // Takes the format from the offered item's own price text, so old and new price look alike.
    if (offered != nullptr)
        oldPrice = formatLocalPrice(parsePriceFormat(offered->price), amount > 0 ? static_cast<uint64_t>(amount) : 0);
    if (Label* label = box->findChildAs<Label>("old_price", true)) {
        label->setText(false, oldPrice);
        // Without a computed amount the old price and its "line" are both hidden, which also keeps
        // the "---" off the screen.
        label->setVisible(amount > 0);
    }
    if (Widget* line = box->findChild("line", true))
        line->setVisible(amount > 0);
    if (offered != nullptr) {
        setLabel(box, "new_price_shadow", offered->price);
        setLabel(box, "new_price", offered->price);
    }
}

void ActionNotification::buyDiscount(const ActionOffer& offer)
{
    Commodity* good = ScreenServices::commodity(offer.name);
    Commodity* mana = ScreenServices::commodity("mana");
    if (good == nullptr || mana == nullptr)
        return;
    float factor = 1.0f;
    uint64_t count = 0;
    good->getTradeTerms(factor, count);
    const float needed = factor * static_cast<float>(offer.price);
    // A product that is not positive needs no mana, and the upper limit keeps the conversion
    // inside 64 bits.
    const uint64_t neededMana = needed > 0.0f ? static_cast<uint64_t>(std::min(needed, 1.8e19f)) : 0;
    if (mana->getAmount() < neededMana)
        return;
    // The balance is tested again by the spending itself: mana spent while
    // the box was open buys nothing.
    if (!spendCommodity(mana, offer.price))
        return;
    const int amount = good->getInfo().getAmount();
    // The good's own amount comes first: 5 adds 5, while 0 falls back to the count from its trade
    // terms.
    good->add(amount != 0 ? static_cast<uint64_t>(std::max(amount, 0)) : count, true);
}

void ActionNotification::buyInApp(const ActionOffer& offer)
{
    // Only passes the product name on as a command; nothing is charged or granted here.
    CommandDispatcher::instance().dispatch(Command("buy_energy", {offer.name}, ""));
}
