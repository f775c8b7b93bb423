/*
 * Prices a ghost element, asks the player in a yes/no box and buys it on a yes. An offer passes
 * from price to pending record to box, and the tag ties the box's close back to its record. The
 * price is fixed when the offer is made, so the sum shown is the sum charged even if the
 * configuration changes meanwhile.
 */
#include "screens/GhostOffer.h"

#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"
#include "ui/WidgetServices.h"

#include <limits>

namespace {

uint64_t nextGhostOfferTag()
{
    // Shared by all GhostOffer objects, so two owners do not get the same tag; 0 is skipped on
    // wrap-around because it means no offer.
    static uint64_t counter = 0;
    ++counter;
    if (counter == 0)
        ++counter;
    return counter;
}

} // namespace

uint64_t GhostOffer::priceStep(uint64_t unlocks)
{
    static constexpr uint64_t kSteps[] = {1, 1, 2, 2, 3, 3};
    // Indexed by purchases already made: 4 gives 3, while 6 is past the table and gives 5.
    return unlocks < std::size(kSteps) ? kSteps[unlocks] : 5;
}

int64_t GhostOffer::priceFor(uint64_t unlocks, uint64_t unitPrice)
{
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const uint64_t step = priceStep(unlocks);
    // Dividing first avoids overflow in the product; the step is at least 1. With 2 unlocks and a
    // unit price of 50 the result is 100.
    if (unitPrice > kMax / step)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(unitPrice * step);
}

int64_t GhostOffer::currentPrice()
{
    Config* config = ScreenServices::config();
    uint64_t unitPrice = 0;
    if (!ConfigAmounts::readPrice(config, cfgkey::price_ghost_elem, unitPrice))
        return 0;
    return priceFor(config->getUInt(cfgkey::ghost_element_unlocks_count), unitPrice);
}

std::string GhostOffer::offerText(const std::string& format, const std::string& name)
{
    return formatText(format, name);
}

uint64_t GhostOffer::offer(DialogDelegate* delegate, const std::string& element)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr || game->findElement(element) == nullptr)
        return 0;
    // A price that is no price by the amount rule offers nothing.
    const Record record{element, currentPrice()};
    if (record.price <= 0)
        return 0;
    const std::string text = offerText(ScreenServices::text(kTextKey), ScreenServices::text(element));
    const uint64_t tag = nextGhostOfferTag();
    // Stored before the box is requested, so the tag can already be found if a close comes in
    // early; it is taken back when no box appears.
    pending_[tag] = record;
    WidgetServices* services = WidgetServices::instance();
    JMessageBox* box = services != nullptr
                           ? services->showMessageBox(delegate, tag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO")
                           : nullptr;
    if (box == nullptr) {
        pending_.erase(tag);
        return 0;
    }
    box->setPrice(std::to_string(record.price));
    return tag;
}

bool GhostOffer::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto found = pending_.find(tag);
    if (found == pending_.end())
        return false;
    const Record record = std::move(found->second);
    // Erased before the purchase, so a repeated close of this tag finds nothing and cannot buy
    // twice.
    pending_.erase(found);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // A null dialog fails the cast and buys nothing, yet the tag still counts as handled.
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft) {
        if (GameFlow* flow = ScreenServices::gameFlow())
            flow->openGhostElementForMana(record.element, record.price);
    }
    return true;
}

const GhostOffer::Record* GhostOffer::find(uint64_t tag) const
{
    auto found = pending_.find(tag);
    return found != pending_.end() ? &found->second : nullptr;
}
