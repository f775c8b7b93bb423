/*
 * Turns atlas text into pages and regions, computes the regions' UVs and asks the hooks for page
 * textures. Parsing goes line by line, and the page and region open at that moment decide what a
 * line means. UVs follow once all lines are read, and textures come last. Malformed lines are
 * skipped with one warning at the end instead of failing the whole atlas. The destructor hands the
 * textures back through the hooks.
 */
#include "Spine/runtime/Atlas.h"

#include "Spine/runtime/Runtime.h"
#include "core/PathUtils.h"
#include "utils/ofUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace skel {

namespace {

constexpr std::size_t kMaxPages = 64;
constexpr std::size_t kMaxRegions = 65536;
constexpr int kMaxPageSide = 65536;

// Also strips the carriage return, so text with Windows line ends gives the same names and values.
std::string trim(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// "a, b" into two numbers; false when either is missing or not finite.
bool parsePair(const std::string& value, float& a, float& b)
{
    std::size_t comma = value.find(',');
    if (comma == std::string::npos)
        return false;
    std::string first = trim(value.substr(0, comma));
    std::string second = trim(value.substr(comma + 1));
    if (first.empty() || second.empty())
        return false;
    char* end = nullptr;
    // strtod reports overflow through errno, while the check on end rejects trailing text such as
    // "12px". The outputs are written only when both numbers pass.
    errno = 0;
    double x = std::strtod(first.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(x))
        return false;
    double y = std::strtod(second.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(y))
        return false;
    // This bound also keeps the callers' casts to int in range.
    if (std::fabs(x) > kMaxPageSide || std::fabs(y) > kMaxPageSide)
        return false;
    a = static_cast<float>(x);
    b = static_cast<float>(y);
    return true;
}

void computeUVs(AtlasRegion& region)
{
    const AtlasPage& page = *region.page;
    // Without a page size there is nothing to divide by, so the UVs stay 0.
    if (page.textWidth <= 0 || page.textHeight <= 0)
        return;
    float pageWidth = static_cast<float>(page.textWidth);
    float pageHeight = static_cast<float>(page.textHeight);
    // A rotated region swaps its sides in the page: one 30 wide and 10 high covers 10 across and
    // 30 down. At x 20 on a page 100 wide, u is 0.2 and u2 is 0.3.
    int spanX = region.rotate ? region.height : region.width;
    int spanY = region.rotate ? region.width : region.height;
    region.u = region.x / pageWidth;
    region.v = region.y / pageHeight;
    region.u2 = (region.x + spanX) / pageWidth;
    region.v2 = (region.y + spanY) / pageHeight;
}

} // namespace

std::unique_ptr<Atlas> Atlas::readFile(const std::string& path)
{
    std::string text;
    // An empty or oversized file counts as unreadable here too.
    if (!skel::readFile(path, text))
        return nullptr;
    std::size_t slash = path.find_last_of("/\\");
    return parse(text, slash == std::string::npos ? std::string() : path.substr(0, slash));
}

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& folder)
{
    std::unique_ptr<Atlas> atlas(new Atlas());
    std::istringstream lines(text);
    std::string raw;
    // Stays valid while the page list grows, because each page is allocated on its own.
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool malformed = false;
    bool newPage = true;
    while (std::getline(lines, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            // A blank line closes the open region and makes the next unindented line a page name.
            newPage = true;
            region = nullptr;
            continue;
        }
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        std::size_t colon = line.find(':');
        if (newPage && !indented) {
            newPage = false;
            region = nullptr;
            if (atlas->pages_.size() >= kMaxPages) {
                ofLog(OF_LOG_WARNING, "skeleton atlas: more than %zu pages; the rest are ignored", kMaxPages);
                break;
            }
            atlas->pages_.push_back(std::make_unique<AtlasPage>());
            page = atlas->pages_.back().get();
            page->name = line;
            continue;
        }
        // An indented line came before the first page name, so it has nothing to belong to.
        if (page == nullptr) {
            malformed = true;
            continue;
        }
        std::string key = colon == std::string::npos ? std::string() : trim(line.substr(0, colon));
        std::string value = colon == std::string::npos ? std::string() : trim(line.substr(colon + 1));
        // An unindented line without a colon names a new region on the open page.
        if (!indented && colon == std::string::npos) {
            if (atlas->regions_.size() >= kMaxRegions) {
                ofLog(OF_LOG_WARNING, "skeleton atlas: more than %zu regions; the rest are ignored", kMaxRegions);
                break;
            }
            atlas->regions_.emplace_back();
            // Taken afresh for each region, since growing the vector may move the earlier ones.
            region = &atlas->regions_.back();
            region->name = line;
            region->page = page;
            continue;
        }
        // Until a region is named, unindented keys belong to the page. Those other than size are
        // ignored and do not count as malformed.
        if (!indented && region == nullptr) {
            // A page key.
            if (key == "size") {
                float w = 0.0f;
                float h = 0.0f;
                if (parsePair(value, w, h) && w >= 0.0f && h >= 0.0f) {
                    page->textWidth = page->width = static_cast<int>(w);
                    page->textHeight = page->height = static_cast<int>(h);
                } else {
                    malformed = true;
                }
            }
            continue;
        }
        if (region == nullptr || colon == std::string::npos) {
            malformed = true;
            continue;
        }
        float a = 0.0f;
        float b = 0.0f;
        if (key == "rotate") {
            if (value == "true")
                region->rotate = true;
            else if (value == "false")
                region->rotate = false;
            else
                malformed = true;
        } else if (key == "xy" || key == "size" || key == "orig" || key == "offset") {
            if (!parsePair(value, a, b)) {
                malformed = true;
                continue;
            }
            if (key == "xy") {
                region->x = static_cast<int>(a);
                region->y = static_cast<int>(b);
            } else if (key == "size") {
                // A negative size keeps its magnitude and loses its sign.
                region->width = static_cast<int>(std::fabs(a));
                region->height = static_cast<int>(std::fabs(b));
            } else if (key == "orig") {
                region->originalWidth = static_cast<int>(std::fabs(a));
                region->originalHeight = static_cast<int>(std::fabs(b));
            } else {
                region->offsetX = a;
                region->offsetY = b;
            }
        }
    }
    if (malformed)
        ofLog(OF_LOG_WARNING, "skeleton atlas: malformed lines skipped");

    for (AtlasRegion& region : atlas->regions_) {
        // With no original size given, the region counts as untrimmed. This waits until all lines
        // are read because the keys may come in any order.
        if (region.originalWidth == 0 && region.originalHeight == 0) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        computeUVs(region);
    }
    for (auto& atlasPage : atlas->pages_) {
        // The name comes from the atlas text and is joined to the folder below. A refused page
        // stays in the list with its regions, so lookups still find them.
        if (!isContainedRelativePath(atlasPage->name)) {
            ofLog(OF_LOG_WARNING, "skeleton atlas: page name %s leaves the atlas folder; no texture",
                atlasPage->name.c_str());
            continue;
        }
        if (hooks().createTexture)
            hooks().createTexture(*atlasPage, folder.empty() ? atlasPage->name : folder + "/" + atlasPage->name);
    }
    return atlas;
}

Atlas::~Atlas()
{
    // Only pages that were given a texture are handed back. Regions, and attachments set from
    // them, hold plain pointers to these pages and must not be used after this.
    for (auto& page : pages_) {
        if (page->rendererObject != nullptr && hooks().disposeTexture)
            hooks().disposeTexture(*page);
        page->rendererObject = nullptr;
    }
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const
{
    // The first of several regions with the same name wins. The result points into the atlas and
    // lasts as long as it does.
    for (const AtlasRegion& region : regions_) {
        if (region.name == name)
            return &region;
    }
    return nullptr;
}

} // namespace skel
