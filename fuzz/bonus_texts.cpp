// Feeds arbitrary bytes to the bonus texts' readers: the first byte chooses
// the present file, the chest's prize list (and its draws), a free bonus
// entry, or an offer-wall reward record's stored value.
#include "bonus/AdGlowListener.h"
#include "bonus/ChestPrizeList.h"
#include "bonus/PresentList.h"
#include "core/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void presents(const std::string& text)
{
    PresentList list;
    list.loadFromText(text);
    for (const PresentInfo& present : list.getPresents()) {
        // The presenter's arithmetic on what the file gives.
        const uint64_t every = static_cast<uint64_t>(static_cast<int64_t>(present.openedNumber));
        if (every != 0)
            (void)(uint64_t{7} / every);
        (void)(present.quantity <= 0);
    }
}

void prizes(const std::string& text)
{
    ChestPrizeList list = ChestPrizeList::read(text);
    int64_t previous = 0;
    for (const ChestPrizeList::Prize& prize : list.getPrizes()) {
        (void)previous;
        previous = prize.cumulativeWeight;
    }
    for (double r : {-1.0, 0.0, 0.5, 1.0, 2.0, 1e18, 1e300})
        (void)list.pick(r);
    (void)list.draw();
    ChestPrizeList::Prize single = ChestPrizeList::readSingle(text);
    if (single.name.empty() && single.amount != 0)
        std::abort();
}

void entry(const std::string& text)
{
    Json document(text);
    if (document.isEmpty())
        return;
    for (const char* key : {"class", "type", "action", "uri", "id", "text"})
        (void)document.get(key).asString();
    (void)document.get("timeout").asInt();
    (void)document.get("reward").asInt();
}

void reward(const std::string& text)
{
    Json document(text);
    if (document.isEmpty())
        return;
    (void)document.get("active").asBool();
    const int amount = document.get("amount").asInt();
    const int temp = document.get("temp").asInt();
    // The glow units a reward could carry, added to a light power.
    (void)AdGlowListener::addUnits(static_cast<uint64_t>(amount), temp, 255);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        presents(text);
        break;
    case 1:
        prizes(text);
        break;
    case 2:
        entry(text);
        break;
    default:
        reward(text);
        break;
    }
    return 0;
}
