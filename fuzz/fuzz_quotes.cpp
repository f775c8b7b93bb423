// Feeds arbitrary text to the quotes and messages readers, with and without
// replacing, and pages through every entry in both directions.
#include "FuzzTextDevice.h"

#include "core/CharsetRetriever.h"
#include "resources/QuoteManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Serves the input under both file names, loads quotes, then messages, then quotes again into one
// manager, and pages through the result by index. The device outlives the call, so its text is
// swapped before each round of loads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzTextDevice* device = [] {
        auto* made = new FuzzTextDevice;
        made->served = {"quotes.txt", "messages.txt"};
        Device::setInstance(made);
        return made;
    }();
    device->input.assign(reinterpret_cast<const char*>(data), size);

    QuoteManager quotes;
    CharsetRetriever collector;
    // The first byte's low bit makes exactly one of the last two loads replace.
    bool replace = size > 0 && (data[0] & 1) != 0;
    quotes.loadQuotes("quotes.txt", &collector, false);
    quotes.loadMessages("messages.txt", &collector, replace);
    quotes.loadQuotes("quotes.txt", &collector, !replace);
    int count = 0;
    (void)quotes.getEntryAt({}, 0, &count);
    // Runs one past the count both ways: with 3 entries, from -4 to 4.
    for (int index = -count - 1; index <= count + 1; ++index) {
        QuoteEntry entry = quotes.getEntryAt({}, index, nullptr);
        if (count > 0 && quotes.getEntries(entry.getKey()).empty())
            std::abort();
        (void)quotes.getRandom(entry.getKey());
        (void)quotes.getEntryAt({entry.getKey(), "x"}, index, nullptr);
    }
    (void)quotes.getRandomForKeys({device->input});
    return 0;
}
