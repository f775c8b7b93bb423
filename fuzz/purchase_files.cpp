// The readers of the purchase files: "purchases.xml", the test store's
// catalogue, outcomes and ledger, "prices.xml", and a store price text through
// its format and the local price. What is written must read back the same.
#include "platform/host/HostTestStore.h"
#include "shop/PriceFormat.h"
#include "shop/PurchaseRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);

    PurchaseMap purchases;
    if (parsePurchases(text, purchases)) {
        std::string once = serializePurchases(purchases);
        PurchaseMap again;
        if (!parsePurchases(once, again) || serializePurchases(again) != once)
            std::abort();
    }

    std::vector<HostTestStore::Item> items;
    HostTestStore::parseCatalogue(text, items);
    HostTestStore::Outcomes outcomes;
    HostTestStore::parseOutcomes(text, outcomes);
    std::vector<HostTestStore::LedgerEntry> ledger;
    if (HostTestStore::parseLedger(text, ledger)) {
        std::vector<HostTestStore::LedgerEntry> again;
        if (!HostTestStore::parseLedger(HostTestStore::serializeLedger(ledger), again) ||
            again.size() != ledger.size())
            std::abort();
    }

    std::map<float, std::string> points;
    parsePricePoints(text, points);

    // No price folders here: the amount is formatted in the store's own format.
    PriceFormat format = parsePriceFormat(text.substr(0, 64));
    uint64_t amount = 0;
    for (size_t i = 0; i < size && i < 8; ++i)
        amount = amount << 8 | data[i];
    std::string shown = formatLocalPrice(format, amount);
    if (amount == 0 && shown != "---")
        std::abort();
    return 0;
}
