/*
 * Runs a purchase in two steps joined by the box tag. An event carrying JSON goes through
 * offerPurchase to showBox, which files the request in requests_ under the tag it gave the box;
 * dialogDidClose takes it out again and either buys or dispatches the command that shows the bank.
 * priceOf serves both steps, so the price asked and the price taken follow one rule but can differ
 * if the configuration changed in between. A purchase that can no longer be paid returns to
 * showBox for the bank box.
 */
#include "shop/MiniShop.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/SpendCommodity.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"
#include "utils/ofUtils.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace {

constexpr const char* kSlotMachineLayout = "SlotMachine";
constexpr const char* kSlotMachineMoney = "e_sm_changed_money";

// Empty when there are no services, no current screen, or a screen that is not a Layout;
// dynamic_cast turns a null pointer into null, so one check covers all three.
std::string currentLayoutName()
{
    ScreenServices* services = ScreenServices::instance();
    auto* layout = dynamic_cast<Layout*>(services != nullptr ? services->getCurrentScreen() : nullptr);
    return layout != nullptr ? layout->getLayoutName() : std::string();
}

} // namespace

void MiniShop::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    eventName_ = xmlAttrString(element, "event", std::string());
}

void MiniShop::willAppear()
{
    Widget::willAppear();
    if (!eventName_.empty())
        subscribe(eventName_);
}

void MiniShop::didDisappear()
{
    // requests_ is kept, so a box closed after this point still finds its request.
    unsubscribeAll();
    Widget::didDisappear();
}

bool MiniShop::onEvent(const Event& event)
{
    if (event.name == eventName_) {
        if (Json* request = event.data.json())
            offerPurchase(*request);
    }
    return false;
}

bool MiniShop::priceOf(const Request& request, uint64_t& price, uint64_t& amount)
{
    Commodity* good = request.commodity.empty() ? nullptr : ScreenServices::commodity(request.commodity);
    if (good == nullptr)
        return false;
    // A good without a price is not sold.
    const uint64_t configured = good->getInfo().getPrice();
    if (configured == 0)
        return false;
    const int perPurchase = good->getInfo().getAmount();
    // Quantity 0 sells one configured pack at its full price. Otherwise the pack price is first
    // divided down to a whole unit price: a pack of 30 for 100 mana makes 3 per unit, so 10 units
    // cost 30.
    if (request.qty == 0) {
        price = configured;
        amount = perPurchase > 0 ? static_cast<uint64_t>(perPurchase) : 0;
    } else {
        const uint64_t unitPrice = perPurchase > 0 ? configured / static_cast<uint64_t>(perPurchase) : 0;
        price = saturatingMul(static_cast<uint64_t>(request.qty), unitPrice);
        amount = static_cast<uint64_t>(request.qty);
    }
    return true;
}

void MiniShop::offerPurchase(Json& document)
{
    if (document.isEmpty())
        return;
    Request request;
    request.commodity = document.get("commodity").asString();
    Commodity* good = request.commodity.empty() ? nullptr : ScreenServices::commodity(request.commodity);
    if (good == nullptr)
        return;
    request.qty = document.get("qty").asIntOr(0);
    // priceOf casts the quantity to unsigned, where -1 would become an enormous count, so
    // negatives must stop here.
    if (request.qty < 0) {
        ofLog(OF_LOG_WARNING, "mini shop %s: request for %s with quantity %lld ignored", getName().c_str(),
              request.commodity.c_str(), static_cast<long long>(request.qty));
        return;
    }
    JsonNode msg = document.get("msg");
    const std::string question = !msg.isNull() ? msg.asString() : good->getInfo().getLongDesc();
    uint64_t price = 0;
    uint64_t amount = 0;
    if (!priceOf(request, price, amount))
        return;
    Commodity* mana = ScreenServices::commodity("mana");
    const bool enough = mana != nullptr && mana->getAmount() >= price;
    showBox(request, question, enough, price);
}

void MiniShop::showBox(const Request& request, const std::string& question, bool enoughMana, uint64_t price)
{
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    // The serial keeps tags distinct when several boxes are open: the first request gets 5 as a
    // buy box (1 << 2 | 1) or 6 as a bank box, the second 9 or 10.
    const uint64_t serial = nextSerial_++;
    JMessageBox* box = nullptr;
    uint64_t tag = 0;
    if (enoughMana) {
        tag = (serial << 2) | kBuyTag;
        box = services->showMessageBox(this, tag, question, "SHOP_SCR_BUY", "MESSAGEBOX_CANCEL");
        if (box != nullptr)
            box->setPrice(fmt::format("{}", price));
    } else {
        tag = (serial << 2) | kBankTag;
        Device* device = Device::instance();
        if (device != nullptr && device->hasInAppSupport())
            box = services->showMessageBox(this, tag, "ENOUGH_MANA", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        else
            box = services->showMessageBox(this, tag, "SHOP_NO_MANA", "MESSAGEBOX_YES", std::string());
    }
    // Without a box no close call would come to remove the entry.
    if (box != nullptr)
        requests_[tag] = request;
}

void MiniShop::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto found = requests_.find(tag);
    if (found == requests_.end())
        return;
    // Copied before the erase destroys the entry; buy may also add a new one through showBox. The
    // entry goes whichever button closed the box, so a second close with the same tag does
    // nothing.
    const Request request = found->second;
    requests_.erase(found);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kResultLeft)
        return;
    if (tagKind(tag) == kBuyTag)
        buy(request);
    else if (tagKind(tag) == kBankTag)
        CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, ""));
}

void MiniShop::buy(const Request& request)
{
    uint64_t price = 0;
    uint64_t amount = 0;
    // A good that was removed or lost its price since the box opened ends the purchase before any
    // mana is spent.
    if (!priceOf(request, price, amount))
        return;
    Commodity* good = ScreenServices::commodity(request.commodity);
    if (!spendCommodity(ScreenServices::commodity("mana"), price)) {
        // Mana was spent while the box was open: the bank is offered as it
        // would have been at the request.
        showBox(request, std::string(), false, price);
        return;
    }
    good->add(amount, false);
    if (request.commodity == "luck" && currentLayoutName() == kSlotMachineLayout) {
        Json money("{}");
        money.add("money", JSON_INT).setUInt(good->getInfo().getPrice());
        money.add("operation", JSON_STRING).setString("-");
        sendNamedEvent(kSlotMachineMoney, EventValue(static_cast<Widget*>(this)), EventValue(&money));
    }
}

void MiniShop::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" event={}", eventName_);
}
