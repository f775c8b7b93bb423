/*
 * Answers lookups from a settings file that may change while the game runs. Each `get` that the
 * environment does not decide calls `refresh`, which compares the file's time and size with the
 * last ones seen and parses it again only when they differ. Whatever goes wrong leaves the map
 * empty, so callers receive their fallbacks.
 */
#include "platform/host/HouseAdSettings.h"

#include "platform/host/HostFiles.h"
#include "utils/ofUtils.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

HouseAdSettings::HouseAdSettings(std::string path) : path_(std::move(path)) {}

bool HouseAdSettings::parse(const std::string& text, std::map<std::string, std::string>& out)
{
    std::istringstream lines(text);
    std::string line;
    // Collected apart, so `out` is untouched when a line is refused. One bad line refuses the
    // whole text; a repeated key keeps its last value.
    std::map<std::string, std::string> values;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        size_t space = line.find_first_of(" \t", start);
        if (space == std::string::npos)
            return false;
        size_t value = line.find_first_not_of(" \t", space);
        if (value == std::string::npos)
            return false;
        // Blanks inside a value stay, those around it go: in "  video   plain  " the key is the 5
        // characters from 2, the value the 5 from 10.
        size_t end = line.find_last_not_of(" \t");
        values[line.substr(start, space - start)] = line.substr(value, end + 1 - value);
    }
    out = std::move(values);
    return true;
}

void HouseAdSettings::refresh()
{
    struct stat info {};
    if (path_.empty() || stat(path_.c_str(), &info) != 0) {
        values_.clear();
        // Forgetting the stamp makes a file that comes back count as changed.
        stamp_ = -1;
        return;
    }
    const int64_t stamp = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    if (stamp == stamp_ && static_cast<uint64_t>(info.st_size) == size_)
        return;
    // Noted before the file is read, so a file that is too large or malformed is logged once and
    // not at each lookup.
    stamp_ = stamp;
    size_ = static_cast<uint64_t>(info.st_size);
    values_.clear();
    if (size_ > kMaxBytes) {
        ofLog(OF_LOG_WARNING, "house ads: %s is larger than 64 KiB; defaults apply", path_.c_str());
        return;
    }
    // Read only as a regular file: a FIFO there would hold the frame for ever.
    std::string text;
    std::string why;
    const HostFiles::ReadResult read = HostFiles::read(path_, text, kMaxBytes, &why);
    // One of the documents folder was moved aside (and logged) by the read.
    if (read == HostFiles::ReadResult::Failed && HostFiles::exists(path_))
        ofLog(OF_LOG_WARNING, "house ads: %s cannot be read (%s); defaults apply", path_.c_str(), why.c_str());
    if (read != HostFiles::ReadResult::Read)
        return;
    // `values_` was emptied above and a failed parse does not fill it.
    if (!parse(text, values_))
        ofLog(OF_LOG_WARNING, "house ads: %s is not \"key value\" lines; defaults apply", path_.c_str());
}

std::string HouseAdSettings::get(const std::string& key, const std::string& fallback)
{
    if (key == "video") {
        const char* forced = std::getenv("ZEMBLE_ORIN_REWARDED_VIDEO");
        // A set but empty variable counts as unset; values other than "ok" pass through unchanged.
        if (forced != nullptr && *forced != '\0')
            return std::string(forced) == "ok" ? "rewarded" : forced;
    }
    refresh();
    auto found = values_.find(key);
    return found != values_.end() ? found->second : fallback;
}
