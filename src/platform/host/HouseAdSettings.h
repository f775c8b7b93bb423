#pragma once

#include <cstdint>
#include <map>
#include <string>

// The outcomes of the house ad clients, read from a small text file of the
// documents folder ("host/house_ads.txt", lines "key value"): "video
// rewarded|plain|none|fail", "interstitial on|off", "nativex on|off|fail",
// "nativex_placements 9,1", "supersonic on|off". The file is read again when
// it changes; a missing one gives the defaults, an unreadable or oversized one
// the defaults and one log line. Main thread only.
class HouseAdSettings {
public:
    static constexpr uint64_t kMaxBytes = 64 * 1024;

    explicit HouseAdSettings(std::string path);

    // The value of a key, or `fallback`. ZEMBLE_ORIN_REWARDED_VIDEO overrides
    // "video" ("ok" reads "rewarded").
    std::string get(const std::string& key, const std::string& fallback);
    // Parses the file's text; false for text that is not "key value" lines.
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);

private:
    void refresh();

    std::string path_;
    std::map<std::string, std::string> values_;
    int64_t stamp_ = -1;
    uint64_t size_ = 0;
};
