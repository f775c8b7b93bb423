// Feeds arbitrary text to the localisation readers: the same bytes serve as a
// string table, "subst.xml", "knowledge.xml" and "alphabet.xml"; then every
// look-up runs over what was read.
#include "FuzzTextDevice.h"

#include "core/CharsetRetriever.h"
#include "resources/AlphabetOrder.h"
#include "resources/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Loads one input as all four localisation files, then looks up every string read, by key and
// through the plural, link, alphabet and letter helpers. The device is built once and kept, while
// the localisation is rebuilt on each call so that no strings carry over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::set<std::string> files = {"alphabet.xml", "knowledge.xml", "table_Game.xml", "subst.xml"};
    static FuzzTextDevice* device = [] {
        auto* made = new FuzzTextDevice;
        made->served = files;
        made->gameId = "Game";
        made->platform = "IPAD";
        made->preferredLanguages = {"pt"};
        Device::setInstance(made);
        return made;
    }();
    device->input.assign(reinterpret_cast<const char*>(data), size);

    // A local object, registered below because the static plural look-up gets no object passed to
    // it.
    Localization localization(fuzzLanguageRoot(files), "EN");
    Localization::setInstance(&localization);
    CharsetRetriever collector;
    localization.setLanguage("pt", &collector);
    for (const auto& [key, text] : localization.getStrings()) {
        if (localization.getString(key) != text)
            std::abort();
        (void)Localization::getPluralString(key, -2147483647 - 1);
        (void)localization.getLink(key);
        (void)localization.getAlphabetOrder().lessByKeys(key, "A");
        (void)localization.getLetters().convert(text);
    }
    (void)localization.getRandomStringWithPrefix(device->input.substr(0, 2));
    (void)localization.getAlphabetOrder().less(device->input, "B");
    // Unregisters the object before it goes out of scope, or the global pointer would outlive it.
    Localization::setInstance(nullptr);
    return 0;
}
