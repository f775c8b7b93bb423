// Parses arbitrary configuration text; the text save would write must read
// cleanly (the store never takes its own file for a damaged one) and parse
// back to the same user values. The checks that decide whether a user file or
// a server's answer is read at all take any text.
#include "core/Config.h"
#include "core/ConfigText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fuzzConfigValues(const Config& config)
{
    std::vector<std::string> keys, pairs;
    config.getKeys(keys, "", false);
    for (const std::string& key : keys) {
        pairs.push_back(key);
        pairs.push_back(config.getString(key));
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool clean = ConfigText::readsCleanly(text);
    ConfigText::readsAsServerText(text);
    const std::string kept = ConfigText::withoutCutLine(text);
    if (kept.size() > text.size() || (!kept.empty() && kept.back() != '\n') || text.compare(0, kept.size(), kept) != 0)
        abort();

    Config parsed;
    parsed.parse(text, true);
    const std::string written = parsed.serialize();
    if (!ConfigText::readsCleanly(written))
        abort();
    // A clean file is one the store could have written: it writes it back as
    // it read it, but for the order of the keys and repeated keys.
    if (clean && !text.empty() && written.size() > text.size())
        abort();
    Config reread;
    reread.parse(written, true);
    if (fuzzConfigValues(parsed) != fuzzConfigValues(reread))
        abort();
    // A value set in code, whatever bytes it holds, is written so that it reads.
    parsed.setString("fuzz_value", text);
    if (!ConfigText::readsCleanly(parsed.serialize()))
        abort();
    // The typed readers take any value.
    std::vector<std::string> keys;
    parsed.getKeys(keys, "", false);
    for (const std::string& key : keys) {
        parsed.getUInt(key);
        parsed.getInt(key);
        parsed.getBool(key);
        parsed.getPair(key);
        parsed.getEncryptedString(key);
    }
    parsed.getNumberedKeys(keys, "k");
    return 0;
}
