/*
 * Picks folders by the sizes in their names and reads the small lists that go with them. Both
 * choosers filter the listing through `screenFolderSize` and put the matches into an ordered map,
 * so the order of the keys decides the choice; without a match they return a result whose `found`
 * is false. The list readers work on text already loaded and pass over lines they cannot split.
 */
#include "core/ScreenFolders.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

bool screenFolderSize(const std::string& name, unsigned& width, unsigned& height)
{
    // `sscanf` would also take leading blanks or a sign, so the first character is tested here.
    if (name.empty() || name[0] < '0' || name[0] > '9')
        return false;
    // Text after the second number is ignored: "1024x768_b" reads as 1024 and 768. On false,
    // `width` may already have been overwritten.
    return std::sscanf(name.c_str(), "%ux%u", &width, &height) == 2;
}

AspectFolderChoice chooseAspectFolder(const std::vector<std::string>& entries, float screenWidth, float screenHeight)
{
    AspectFolderChoice choice;
    // Written as negations so that NaN is refused too.
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f))
        return choice;
    double s = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
    // By deviation, then by ratio over the screen's; a repeat replaces.
    std::map<std::pair<double, double>, std::string> candidates;
    for (const std::string& name : entries) {
        unsigned w = 0, h = 0;
        if (!screenFolderSize(name, w, h) || w == 0 || h == 0)
            continue;
        double q = (static_cast<double>(w) / static_cast<double>(h)) / s;
        double d = std::fabs(q - 1.0);
        // Folders of the same ratio share a key, so of 1024x768 and 2048x1536 the one listed later
        // remains.
        candidates[{d, q}] = name;
    }
    if (candidates.empty())
        return choice;
    // The deviation is the first part of the key, so equal deviations lie together at the front,
    // ordered by ratio. On a 1 × 1 screen, 1x2 and 3x2 both deviate by 0.5; the screen is not
    // portrait, so 3x2 is taken.
    double best = candidates.begin()->first.first;
    auto first = candidates.begin();
    auto last = first;
    for (auto it = candidates.begin(); it != candidates.end() && it->first.first == best; ++it)
        last = it;
    choice.name = s < 1.0 ? first->second : last->second;
    choice.found = true;
    unsigned long w = 0, h = 0;
    if (std::sscanf(choice.name.c_str(), "%lux%lu", &w, &h) == 2 && w != 0 && h != 0) {
        choice.width = static_cast<unsigned>(w);
        choice.height = static_cast<unsigned>(h);
    }
    return choice;
}

ResolutionFolderChoice chooseResolutionFolder(const std::vector<std::string>& entries, unsigned designWidth,
                                              unsigned designHeight, float screenWidth, float screenHeight)
{
    ResolutionFolderChoice choice;
    double W = designWidth, H = designHeight;
    // Sorted by width, then height; the listing index keeps folders of equal size apart.
    std::map<std::tuple<unsigned, unsigned, size_t>, std::string> candidates;
    for (size_t i = 0; i < entries.size(); ++i) {
        unsigned w = 0, h = 0;
        if (!screenFolderSize(entries[i], w, h))
            continue;
        // Compares the scale of each axis. For a 1024 × 768 design, 2048x1536 gives 2 - 2 = 0 and
        // stays, while 1136x640 gives about 1.11 - 0.83 and is dropped.
        if (std::fabs(w / W - h / H) < 0.002)
            candidates[{w, h, i}] = entries[i];
    }
    if (candidates.empty())
        return choice;
    double area = static_cast<double>(screenWidth) * static_cast<double>(screenHeight);
    // The largest candidate stands unless the walk finds a smaller one that covers the screen. A
    // 1136 × 640 screen has 727040 pixels: 512x384 is too small, 1024x768 with 786432 is enough.
    auto chosen = std::prev(candidates.end());
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        // Multiplied as doubles, so large sizes cannot overflow unsigned arithmetic.
        if (static_cast<double>(std::get<0>(it->first)) * std::get<1>(it->first) >= area) {
            chosen = it;
            break;
        }
    }
    choice.found = true;
    choice.name = chosen->second;
    choice.width = std::get<0>(chosen->first);
    choice.height = std::get<1>(chosen->first);
    choice.pixelScale = static_cast<float>(std::min(choice.width / W, choice.height / H));
    return choice;
}

std::vector<FallbackEntry> parseFallbackList(const std::string& xmlText)
{
    std::vector<FallbackEntry> entries;
    TiXmlDocument doc;
    // Text that fails to parse, or has a root other than "Fallback", gives an empty list.
    if (!xmlParseDocument(doc, xmlText, "fallback.xml"))
        return entries;
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Fallback")
        return entries;
    for (const TiXmlElement* e = root->FirstChildElement("Resolution"); e != nullptr;
         e = e->NextSiblingElement("Resolution")) {
        FallbackEntry entry;
        entry.folder = xmlAttrString(e, "value", "");
        entry.upscale = xmlAttrFloat(e, "upscale", 1.0f);
        entries.push_back(entry);
    }
    return entries;
}

bool splitAtLastBlank(const std::string& line, std::string& first, std::string& second)
{
    // Cutting at the last blank lets the first part contain blanks: "my image.png 0.5" gives "my
    // image.png" and "0.5". A trailing blank would leave the second part empty, hence the trimming
    // by the callers.
    size_t cut = line.find_last_of(" \t");
    if (cut == std::string::npos)
        return false;
    first = line.substr(0, cut);
    second = line.substr(cut + 1);
    return true;
}

std::string findShrinkListFile(const std::string& text, const std::string& device)
{
    std::vector<std::string> lines;
    splitString(lines, text, "\n", true);
    for (const std::string& raw : lines) {
        std::string name, file;
        // The first line whose name matches exactly wins.
        if (splitAtLastBlank(trimString(raw), name, file) && name == device)
            return file;
    }
    return std::string();
}

std::vector<std::pair<std::string, float>> parseShrinkList(const std::string& text)
{
    std::vector<std::pair<std::string, float>> entries;
    std::vector<std::string> lines;
    splitString(lines, text, "\n", true);
    for (const std::string& raw : lines) {
        std::string image, factor;
        // Repeated images are kept, in the order of the lines.
        if (splitAtLastBlank(trimString(raw), image, factor))
            entries.emplace_back(image, ofToFloat(factor));
    }
    return entries;
}
