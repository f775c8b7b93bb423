// Walks arbitrary bytes as UTF-8 from an exact-size buffer: the character set,
// the single-character decoder and the letter map must never read past the end.
#include "FuzzTextDevice.h"

#include "core/CharsetRetriever.h"
#include "core/Utf8.h"
#include "graphics/uniMapper.h"
#include "resources/AlphabetLetters.h"
#include "resources/AlphabetOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

// Decodes the input one character at a time, counting the steps, then uses that count to bound the
// size of the character set built from the same bytes. The letter map, sort key and collector then
// run over the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzTextDevice* device = [] {
        auto* made = new FuzzTextDevice;
        made->served = {"alphabet.xml"};
        made->input = "<Alphabet><Letter name=\"\xD0\x81\">\xD0\x95</Letter><Letter name=\"a\">bb</Letter>"
                      "<SortOrder>a</SortOrder></Alphabet>";
        Device::setInstance(made);
        return made;
    }();
    // Built after the device is installed, as loading needs the alphabet text.
    static AlphabetLetters* letters = [] {
        auto* made = new AlphabetLetters;
        made->load("alphabet.xml");
        return made;
    }();
    (void)device;

    // A heap block with no spare byte or terminator lets a memory checker catch a read one past
    // the end; empty input still gets one byte.
    std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    const char* end = bytes.get() + size;
    size_t characters = 0;
    for (const char* cursor = bytes.get(); cursor < end; ++characters) {
        const char* before = cursor;
        (void)uniMapper::fromUTF8(cursor, end);
        // Each step must consume at least one byte, otherwise this loop would not end.
        if (cursor <= before || cursor > end)
            std::abort();
    }
    std::string text(bytes.get(), size);
    uniMapper* set = new uniMapper(text);
    // Three decoded characters allow 2 to 5 entries; empty input allows up to 92.
    if (set->size() < 2 || static_cast<size_t>(set->size()) > characters + 2 + (size == 0 ? 90 : 0))
        std::abort();
    for (uint32_t code : set->characters()) {
        if (set->getIndex(code) == 0)
            std::abort();
    }
    set->release();

    (void)letters->convert(text);
    AlphabetOrder order;
    (void)order.sortKey(text);
    CharsetRetriever collector;
    collector.addText(text);
    return 0;
}
