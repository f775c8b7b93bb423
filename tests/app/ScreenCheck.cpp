#include "ScreenCheck.h"

#include "platform/host/PngImage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include <fnmatch.h>

namespace screen_check {

const std::vector<KnownFinding> kKnown = {
    {"phone Credits Credits/stage/*", "the credits show flies element pictures into each other as they combine",
     ".* is covered by Credits/stage/.*"},
    {"* * ShopMoney/*/old_price",
     "a discounted pack's old price is struck through on purpose: its line \"cross_out\" is drawn across it",
     ".* is covered by ShopMoney/.*/cross_out"},
    {"* inapp_bonus MainMenu/cloud_control/cloud", "the cloud's badge sits on the button's corner, as a badge does",
     "is covered by MainMenu/cloud_control/badge"},
    {"tablet * MainMenu/mana/value", "the mana counter's glow is a halo drawn behind its amount on purpose",
     "ink of .* lies across the picture of MainMenu/mana/glow .*"},
    {"* late_menu MainMenu/cloud_control/cloud", "the cloud's badge sits on the button's corner, as a badge does",
     "is covered by MainMenu/cloud_control/badge"},
    {"phone late_menu MainMenu/mana/value",
     "the mana counter's glow is a halo drawn behind its amount on purpose (a four-figure amount reaches it)",
     "ink of .* lies across the picture of MainMenu/mana/glow .*"},
    {"phone inapp_bonus MainMenu/mana/value",
     "the mana counter's glow is a halo drawn behind its amount on purpose (a four-figure amount reaches it)",
     "ink of .* lies across the picture of MainMenu/mana/glow .*"},
    {"tablet * ReactionResult/title_element",
     "the element's name stands on the rainbow's arcs on purpose, light on their middle tones",
     "ink of .* lies across an edge inside the picture of ReactionResult/rainbow .*"},
    {"* supersale /supersale_box/content_blue/mana_old",
     "the old amount is struck through on purpose: its line \"cross_out\" is drawn across it",
     ".* is covered by /supersale_box/content_blue/cross_out"},
    {"* supersale /supersale_box/content_blue/*",
     "the offer's whole area is its button \"area_update_button\": a tap anywhere on it takes the offer",
     ".* is covered by /supersale_box/area_update_button"},
    {"* x2_offer /x2_box/old_price", "the old amount is struck through on purpose: its line \"cross_out\" is drawn "
     "across it", ".* is covered by /x2_box/cross_out"},
    {"* x2_offer /x2_box/new_price_shadow", "the amount's shadow is drawn a unit under it on purpose",
     "ink of .* meets the ink of /x2_box/new_price .*"},
    {"* inapp_bonus /inapp_bonus_box/*/mana_amount_shadow", "the amount's shadow is drawn a unit under it on purpose",
     "ink of .* meets the ink of /inapp_bonus_box/.*/mana_amount .*"},
};

// ---- reading a dump

float Rect::area() const
{
    return std::max(w, 0.0f) * std::max(h, 0.0f);
}

Rect Rect::meet(const Rect& o) const
{
    Rect r;
    r.x = std::max(x, o.x);
    r.y = std::max(y, o.y);
    r.w = std::min(x + w, o.x + o.w) - r.x;
    r.h = std::min(y + h, o.y + o.h) - r.y;
    if (r.w < 0 || r.h < 0)
        r.w = r.h = 0;
    return r;
}

// A rectangle grown by `by` units on every side.
Rect grown(const Rect& r, float by)
{
    return Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

Rect Reach::apply(const Rect& r) const
{
    return Rect{kx * r.x + tx, ky * r.y + ty, kx * r.w, ky * r.h};
}

Reach Reach::then(const Reach& outer) const
{
    return Reach{outer.kx * kx, outer.ky * ky, outer.kx * tx + outer.tx, outer.ky * ty + outer.ty};
}

Rect parseRect(const std::string& text)
{
    Rect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

std::string className(const std::string& line)
{
    size_t start = line.find_first_not_of(' ');
    return line.substr(start, line.find(' ', start) - start);
}

std::string nameOf(const std::string& line)
{
    size_t at = line.find(" name=\"");
    return at == std::string::npos ? "" : line.substr(at + 7, line.find('"', at + 7) - at - 7);
}

// The four numbers of a dump field ("A,B,C,D"); false when it has fewer.
bool fourOf(const std::string& line, const std::string& key, float (&v)[4])
{
    return std::sscanf(dumpField(line, key).c_str(), "%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3]) == 4;
}

bool isIdentity(const Reach& r)
{
    return std::fabs(r.kx - 1) < 1e-4f && std::fabs(r.ky - 1) < 1e-4f && std::fabs(r.tx) < 0.01f &&
           std::fabs(r.ty) < 0.01f;
}

// The ends of the widget's own motion ("motion=" its positions, "scaling=" its
// scales about its "pivot="), as maps of where the dump caught it.
std::vector<Reach> ownReaches(const Item& item)
{
    float m[4] = {item.frame.x, item.frame.y, item.frame.x, item.frame.y};
    float s[4] = {1, 1, 1, 1};
    const bool moves = fourOf(item.line, "motion", m);
    const bool scales = fourOf(item.line, "scaling", s);
    if (!moves && !scales)
        return {};
    float now[2] = {1, 1};
    std::sscanf(dumpField(item.line, "scale").c_str(), "%f,%f", &now[0], &now[1]);
    if (!scales) {
        s[0] = s[2] = now[0];
        s[1] = s[3] = now[1];
    }
    float pivot[2] = {item.frame.w / 2, item.frame.h / 2};
    std::sscanf(dumpField(item.line, "pivot").c_str(), "%f,%f", &pivot[0], &pivot[1]);
    // The pivot on the screen: the same point of the widget's rectangle.
    const float px = item.screen.x + (item.frame.w > 0 ? pivot[0] / item.frame.w * item.screen.w : 0);
    const float py = item.screen.y + (item.frame.h > 0 ? pivot[1] / item.frame.h * item.screen.h : 0);
    std::vector<Reach> reaches;
    for (int ix : {0, 2})
        for (int iy : {1, 3})
            for (int is : {0, 2}) {
                const float kx = now[0] != 0 ? s[is] / now[0] : 1;
                const float ky = now[1] != 0 ? s[is + 1] / now[1] : 1;
                const Reach r{kx, ky, px * (1 - kx) + m[ix] - item.frame.x, py * (1 - ky) + m[iy] - item.frame.y};
                if (!isIdentity(r))
                    reaches.push_back(r);
            }
    return reaches;
}

// Every end of the widget's own motion combined with every end of its
// ancestors'.
std::vector<Reach> combined(const std::vector<Reach>& own, const std::vector<Reach>& inherited)
{
    if (own.empty() || inherited.empty())
        return own.empty() ? inherited : own;
    std::vector<Reach> all = own;
    for (const Reach& outer : inherited) {
        all.push_back(outer);
        for (const Reach& inner : own)
            all.push_back(inner.then(outer));
    }
    return all;
}

// Where a scroll view draws a row: squeezed into the view on each axis it
// scrolls where the row crosses the view's edge, held at the row's far edge
// when it is cut at its near one. `view` and `row` are where the dump puts
// them on the screen.
Reach squeezeOf(const Rect& view, const Rect& row, bool horizontal, bool vertical)
{
    Reach r;
    auto cut = [](float start, float size, float viewStart, float viewSize, float& k, float& t) {
        if (size <= 0)
            return;
        float from = start, extent = size, anchor = start;
        if (from < viewStart) {
            extent -= viewStart - from;
            from = viewStart;
            anchor = start + size;
        }
        if (from + extent > viewStart + viewSize)
            extent = viewStart + viewSize - from;
        k = std::max(extent, 0.0f) / size;
        t = anchor * (1 - k);
    };
    if (horizontal)
        cut(row.x, row.w, view.x, view.w, r.kx, r.tx);
    if (vertical)
        cut(row.y, row.h, view.y, view.h, r.ky, r.ty);
    return r;
}

// The widget lines of the current screen's section and of the overlay.
std::vector<Item> readItems(const std::string& dump, const std::string& screen)
{
    std::vector<Item> items;
    std::vector<size_t> stack;
    bool inside = false;
    bool overlay = false;
    for (const std::string& line : lines(dump)) {
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            overlay = line == "overlay";
            inside = overlay || line == "screen " + screen;
            // A section's last subtrees end with it.
            for (size_t i : stack)
                items[i].end = items.size();
            stack.clear();
            continue;
        }
        if (!inside || line.find(" frame=") == std::string::npos)
            continue;
        Item item;
        item.line = line;
        item.cls = className(line);
        item.name = nameOf(line);
        item.depth = indentOf(line) / 2;
        item.frame = parseRect(dumpField(line, "frame"));
        item.overlay = overlay;
        while (!stack.empty() && items[stack.back()].depth >= item.depth) {
            items[stack.back()].end = items.size();
            stack.pop_back();
        }
        item.place = item.frame;
        const std::string scale = dumpField(line, "scale");
        if (!scale.empty()) {
            float sx = 1, sy = 1;
            std::sscanf(scale.c_str(), "%f,%f", &sx, &sy);
            item.place.w *= sx;
            item.place.h *= sy;
        }
        item.shown = dumpField(line, "visible") == "1" && dumpField(line, "alpha") != "0";
        item.turned = !dumpField(line, "rot").empty();
        item.path = item.name;
        const bool visible = item.shown;
        if (!stack.empty()) {
            const Item& parent = items[stack.back()];
            item.place.x += parent.place.x;
            item.place.y += parent.place.y;
            item.shown = item.shown && parent.shown;
            item.view = parent.view;
            item.inView = parent.inView && visible;
            item.squeeze = parent.squeeze;
            const bool scrolls = !dumpField(parent.line, "content").empty();
            item.moved = parent.moved || scrolls || parent.cls.find("Gallery") != std::string::npos;
            item.unplaced = parent.unplaced || parent.cls.find("Gallery") != std::string::npos;
            item.turned = item.turned || parent.turned;
            item.path = parent.path + "/" + item.name;
            if (scrolls) {
                // Rows stand in the content, whose origin is the scroll
                // position; a row crossing the view's edge is drawn squeezed,
                // so only rows mostly inside it count as shown.
                const Rect content = parseRect(dumpField(parent.line, "content"));
                item.place.x += content.x;
                item.place.y += content.y;
                item.shown = item.shown && parent.place.meet(item.place).area() >= 0.5f * item.place.area();
                // A row is drawn when it meets the view; unless the view
                // draws its rows as they are and clips them ("clip=1"), one
                // crossing its edge is squeezed into it.
                const std::string axes = dumpField(parent.line, "scroll");
                item.view = static_cast<long>(stack.back());
                item.inView = visible && parent.place.meet(item.place).area() > 0 && (parent.shown || parent.inView);
                if (dumpField(parent.line, "clip") != "1")
                    item.squeeze = squeezeOf(parent.place, item.place, axes == "horizontal" || axes == "both",
                                             axes.empty() || axes == "vertical" || axes == "both")
                                       .then(parent.squeeze);
            }
            item.reaches = parent.reaches;
        }
        item.screen = item.squeeze.apply(item.place);
        item.reaches = combined(ownReaches(item), item.reaches);
        stack.push_back(items.size());
        items.push_back(item);
    }
    for (size_t i : stack)
        items[i].end = items.size();
    // A scroll view's arrow, drawn over its rows.
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string arrow = dumpField(items[i].line, "arrow");
        if (arrow.empty())
            continue;
        Item over;
        over.cls = "arrow";
        over.name = "arrow";
        over.path = items[i].path + "/(its arrow)";
        over.line = " image=arrow";
        over.place = parseRect(arrow);
        over.place.x += items[i].place.x;
        over.place.y += items[i].place.y;
        over.squeeze = items[i].squeeze;
        over.screen = over.squeeze.apply(over.place);
        over.shown = items[i].shown;
        over.unplaced = items[i].unplaced;
        over.overlay = items[i].overlay;
        over.over = static_cast<long>(i);
        over.end = items.size() + 1;
        items.push_back(over);
    }
    return items;
}

// Whether `above` is drawn over the widget at `i`: a picture after its
// subtree, or the arrow of a scroll view it lies in.
bool drawnOver(const std::vector<Item>& items, size_t i, size_t j)
{
    const Item& above = items[j];
    if (above.over < 0)
        return j >= items[i].end;
    const size_t view = static_cast<size_t>(above.over);
    return view < i && i < items[view].end;
}

bool isLabel(const Item& item)
{
    return item.line.find(" font=") != std::string::npos && item.line.find(" text=\"") != std::string::npos;
}

bool takesTaps(const Item& item)
{
    return item.cls.find("Button") != std::string::npos || item.cls.find("Gallery") != std::string::npos ||
           item.cls == "GroupImage";
}

// Whether the widget draws a picture of its own.
bool drawsPicture(const Item& item)
{
    if (item.cls == "ElementImage" || item.cls == "GroupImage")
        return true;
    // A banner shows its picture once it has one.
    if (item.cls == "FeaturedImage")
        return dumpField(item.line, "banner") != "-" && !dumpField(item.line, "banner").empty();
    std::string image = dumpField(item.line, "image");
    return !image.empty() && item.line.find(" missing=1") == std::string::npos;
}

// Balances, prices and counters.
bool isCounter(const std::vector<Item>& items, size_t i)
{
    static const std::regex name("value|price|amount|.*_amount|qty|count|mana.*");
    if (!isLabel(items[i]) || !std::regex_match(items[i].name, name))
        return false;
    return true;
}

// Where a widget sits over others on purpose: dialogs and their backdrop,
// tutorial arrows and plates, the overlay.
bool meantToCover(const Item& item)
{
    return item.overlay || item.cls.find("Tutorial") != std::string::npos;
}

// Whether a picture drawn above a widget hides it: shown, placed where the
// widget's own position is known (neither of them turned, whose frames are
// not where they are drawn: the wheel's turned slots), and not something
// meant to sit over the screen (unless the widget is itself in the overlay).
bool canCover(const Item& item, const Item& above)
{
    return above.shown && drawsPicture(above) && !above.unplaced && !item.unplaced && !above.turned &&
           !item.turned && !(meantToCover(above) && !item.overlay);
}

// Where the lines of a text land on the screen (its ink): its text box moved
// to the label's place; the label's frame when it has no text.
Rect inkOf(const Item& item)
{
    const std::string box = dumpField(item.line, "textbox");
    if (box.empty())
        return item.screen;
    const Rect b = parseRect(box);
    return item.squeeze.apply(Rect{item.place.x + b.x, item.place.y + b.y, b.w, b.h});
}

bool inside(const Rect& r, const Point& p)
{
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h;
}

// A message box or dialog: a widget of the overlay that the box queue shows.
bool isBox(const Item& item)
{
    return item.overlay && (item.cls.find("Dialog") != std::string::npos ||
                            item.cls.find("MessageBox") != std::string::npos ||
                            item.cls.find("Msg") != std::string::npos);
}

// The innermost box the widget at `i` is on, -1 for none.
long boxOf(const std::vector<Item>& items, size_t i)
{
    long found = -1;
    for (size_t k = 0; k < i; ++k)
        if (i < items[k].end && isBox(items[k]))
            found = static_cast<long>(k);
    return found;
}

// Whether the widget at `i` is below a tutorial arrow (not the arrow itself).
bool onArrow(const std::vector<Item>& items, size_t i)
{
    for (size_t k = 0; k < i; ++k)
        if (items[k].cls.find("TutorialArrow") != std::string::npos && i < items[k].end)
            return true;
    return false;
}

// Whether the widget at `j` takes the taps that reach it without being a
// button: what a tutorial arrow carries (its plate, its text, its picture).
// The arrow's own frame, which only spans its parts from its tip, draws
// nothing.
bool swallowsTaps(const std::vector<Item>& items, size_t j)
{
    return onArrow(items, j) && items[j].frame.area() > 0;
}

// Whether the widget at `j` is part of a tutorial arrow whose tip (its
// origin) lies on `target`: an arrow points into what it names.
bool pointsAt(const std::vector<Item>& items, size_t j, const Item& target)
{
    for (size_t k = 0; k <= j; ++k)
        if (items[k].cls.find("TutorialArrow") != std::string::npos && j < items[k].end)
            return inside(target.screen, Point{items[k].screen.x, items[k].screen.y});
    return false;
}

// Whether a widget that takes taps lies over the widget's text: a close
// button drawn without a picture of its own still takes the finger there.
bool takesTapsOver(const Item& item, const Item& above)
{
    return above.shown && !above.unplaced && !item.unplaced && takesTaps(above) && above.frame.area() > 0 &&
           !(meantToCover(above) && !item.overlay);
}

// The keys of the language's localisation files whose text differs from the
// key ("Dragon" is an English word and the key of the Russian "Дракон").
std::set<std::string> localisationKeys(const std::string& language)
{
    std::set<std::string> keys;
    {
        const std::string folder = kBundle + "/localization/" + language;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // The links are addresses, not texts a screen shows.
            if (entry.path().extension() != ".xml" || entry.path().filename() == "knowledge.xml")
                continue;
            TiXmlDocument document;
            if (!document.LoadFile(entry.path().string().c_str()) || document.RootElement() == nullptr)
                continue;
            for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
                 e = e->NextSiblingElement("String")) {
                const char* key = e->Attribute("name");
                const char* text = e->GetText();
                if (key != nullptr && (text == nullptr || std::string(text) != key))
                    keys.insert(key);
            }
        }
    }
    return keys;
}

Design designOf(const std::string& dump)
{
    Design d;
    for (const std::string& line : lines(dump))
        if (line.rfind("scaler design=", 0) == 0)
            std::sscanf(line.c_str(), "scaler design=%fx%f", &d.w, &d.h);
    return d;
}

// The value of `key` on the dump's line that starts with `kind`.
std::string headField(const std::string& dump, const std::string& kind, const std::string& key)
{
    for (const std::string& line : lines(dump))
        if (line.rfind(kind, 0) == 0)
            return dumpField(line, key);
    return "";
}

std::string currentOf(const std::string& dump)
{
    return headField(dump, "switcher ", "current");
}

// A rectangle as "X,Y WxH", in whole units.
std::string rectText(const Rect& r)
{
    auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return whole(r.x) + "," + whole(r.y) + " " + whole(r.w) + "x" + whole(r.h);
}

// A frame picture of the sample's element tiles ("border_select" the
// selection frame, "border_solid" a tile's own) of the dump's resolution (its
// "window=" size), read once.
const PngImage& elementFrame(const std::string& dump, const std::string& name)
{
    static std::map<std::string, PngImage> pictures;
    const std::string window = headField(dump, "scaler ", "window");
    auto found = pictures.find(window + "/" + name);
    if (found == pictures.end()) {
        found = pictures.emplace(window + "/" + name, PngImage()).first;
        const std::string path = kBundle + "/resolution/" + window + "/elements/" + name + ".png";
        EXPECT_TRUE(found->second.load(path)) << path;
    }
    return found->second;
}

// Whether the selection frame, drawn over a tile's frame (`frame`, its size),
// puts ink on the caption block (`caption`, in the tile's units).
bool selectionFrameMeets(const std::string& dump, const Rect& frame, const Rect& caption)
{
    const PngImage& picture = elementFrame(dump, "border_select");
    if (picture.width == 0 || frame.w <= 0 || frame.h <= 0)
        return false;
    auto column = [&](float x) {
        return std::clamp(static_cast<long>(x / frame.w * static_cast<float>(picture.width)), 0L,
                          static_cast<long>(picture.width) - 1);
    };
    auto row = [&](float y) {
        return std::clamp(static_cast<long>(y / frame.h * static_cast<float>(picture.height)), 0L,
                          static_cast<long>(picture.height) - 1);
    };
    for (long y = row(caption.y); y <= row(caption.y + caption.h - 0.01f); ++y)
        for (long x = column(caption.x); x <= column(caption.x + caption.w - 0.01f); ++x)
            if (picture.rgba[(static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4 + 3] >= 64)
                return true;
    return false;
}

// The line height of the smallest font an element's name may be drawn in on
// the dump's resolution, in design units: of the caption fonts of the
// folder's fontconfig.xml in any language ("element" where it has one, else
// "small", "verysmall" and "veryverysmall"). The smallest of them is held to
// the guide's floor of 9 units.
float smallestCaptionLine(const std::string& dump)
{
    static std::map<std::string, float> lines;
    const std::string window = headField(dump, "scaler ", "window");
    auto found = lines.find(window);
    if (found != lines.end())
        return found->second;
    float scale = 1;
    std::sscanf(headField(dump, "scaler ", "pixel_scale").c_str(), "%f", &scale);
    const std::string path = kBundle + "/resolution/" + window + "/fontconfig.xml";
    // The smallest size and line height of each font name.
    std::map<std::string, std::pair<float, float>> fonts;
    TiXmlDocument document;
    if (document.LoadFile(path.c_str()) && document.RootElement() != nullptr) {
        auto read = [&](const TiXmlElement* parent) {
            for (const TiXmlElement* e = parent->FirstChildElement("Font"); e != nullptr;
                 e = e->NextSiblingElement("Font")) {
                double size = 0, line = 0;
                if (e->Attribute("name") == nullptr || e->Attribute("size", &size) == nullptr ||
                    e->Attribute("line_height", &line) == nullptr)
                    continue;
                auto [at, fresh] = fonts.emplace(e->Attribute("name"),
                                                 std::pair<float, float>(static_cast<float>(size), static_cast<float>(line)));
                at->second.first = std::min(at->second.first, static_cast<float>(size));
                at->second.second = std::min(at->second.second, static_cast<float>(line));
            }
        };
        read(document.RootElement());
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Language"); e != nullptr;
             e = e->NextSiblingElement("Language"))
            read(e);
    }
    const std::vector<std::string> names = fonts.count("element") != 0
                                               ? std::vector<std::string>{"element"}
                                               : std::vector<std::string>{"small", "verysmall", "veryverysmall"};
    float size = 0, line = 0;
    for (const std::string& name : names) {
        auto font = fonts.find(name);
        if (font == fonts.end())
            continue;
        size = size == 0 ? font->second.first : std::min(size, font->second.first);
        line = line == 0 ? font->second.second : std::min(line, font->second.second);
    }
    EXPECT_GT(line, 0.0f) << path << ": no caption font";
    EXPECT_GE(size / scale, 9.0f) << path << ": the smallest caption font is below 9 units";
    return lines.emplace(window, line / scale).first->second;
}

// What is wrong with an element's name as drawn: its lines (`caption`, in the
// tile's units, `lines` of them) lower than the smallest caption font's line,
// or standing past the sides of its tile (`width` wide).
std::vector<std::string> captionSizeFindings(const std::string& dump, const std::string& element, const Rect& caption,
                                             const std::string& lines, float width)
{
    std::vector<std::string> found;
    const int count = lines.empty() ? 1 : std::atoi(lines.c_str());
    const float smallest = smallestCaptionLine(dump);
    auto tenths = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
        return std::string(text);
    };
    if (count > 0 && caption.h / static_cast<float>(count) + 0.05f < smallest)
        found.push_back("caption of " + element + " is drawn " + tenths(caption.h / static_cast<float>(count)) +
                        " units a line, below the smallest caption font's " + tenths(smallest));
    if (caption.x < -kInkSlack || caption.x + caption.w > width + kInkSlack)
        found.push_back("caption of " + element + " stands past the sides of its tile (x " + tenths(caption.x) + ".." +
                        tenths(caption.x + caption.w) + " of " + tenths(width) + ")");
    return found;
}

// Where a tile (`tile`, on the screen) draws its frame: inside its rectangle,
// as far as the frame picture of the dump's resolution has ink.
Rect tileInk(const std::string& dump, const Rect& tile)
{
    const PngImage& picture = elementFrame(dump, "border_solid");
    uint32_t left = picture.width, top = picture.height, right = 0, bottom = 0;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] >= 64) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left || bottom <= top)
        return tile;
    const float kx = tile.w / static_cast<float>(picture.width), ky = tile.h / static_cast<float>(picture.height);
    return Rect{tile.x + kx * static_cast<float>(left), tile.y + ky * static_cast<float>(top),
                kx * static_cast<float>(right - left), ky * static_cast<float>(bottom - top)};
}

// The element pictures of the portrait groups screen's panes, drawn by the
// screen itself: their lines in the dump's "groups" section. Besides its size,
// a name's lines run no more than the ink slack onto another tile's ink, nor
// onto another name.
std::vector<std::pair<std::string, std::string>> paneCaptionFindings(const std::string& dump)
{
    std::vector<std::pair<std::string, std::string>> found;
    struct Tile {
        std::string element;
        Rect picture, caption;
    };
    std::vector<Tile> tiles;
    bool inGroups = false;
    for (const std::string& line : lines(dump)) {
        if (!line.empty() && line[0] != ' ')
            inGroups = line.rfind("groups ", 0) == 0;
        if (!inGroups || line.rfind("    element name=", 0) != 0 || dumpField(line, "caption").empty() ||
            dumpField(line, "alpha") == "0")
            continue;
        const std::string element = dumpField(line, "name");
        const std::string where = "Groups/game/groupsdrawer/" + element;
        const Rect picture = parseRect(dumpField(line, "screen"));
        Rect caption = parseRect(dumpField(line, "caption"));
        if (!dumpField(line, "broken").empty())
            found.emplace_back(where, "caption of " + element + " is broken inside a word");
        for (const std::string& what :
             captionSizeFindings(dump, element, caption, dumpField(line, "lines"), picture.w))
            found.emplace_back(where, what);
        caption.x += picture.x;
        caption.y += picture.y;
        tiles.push_back({element, tileInk(dump, picture), caption});
    }
    auto meets = [](const Rect& a, const Rect& b) {
        const Rect both = a.meet(b);
        return both.w > kInkSlack && both.h > kInkSlack;
    };
    for (const Tile& tile : tiles)
        for (const Tile& other : tiles) {
            if (&tile == &other)
                continue;
            const std::string where = "Groups/game/groupsdrawer/" + tile.element;
            if (meets(tile.caption, other.picture))
                found.emplace_back(where, "caption of " + tile.element + " runs onto the picture of " + other.element +
                                              " (" + rectText(tile.caption) + ")");
            else if (meets(tile.caption, other.caption))
                found.emplace_back(where, "caption of " + tile.element + " meets the caption of " + other.element);
        }
    return found;
}

// The gap between two rectangles (0 where they meet).
float gapBetween(const Rect& a, const Rect& b)
{
    const float dx = std::max({0.0f, a.x - (b.x + b.w), b.x - (a.x + a.w)});
    const float dy = std::max({0.0f, a.y - (b.y + b.h), b.y - (a.y + a.h)});
    return std::sqrt(dx * dx + dy * dy);
}

// The element pictures of a log's rows (the widgets below a ReactionLogItem):
// each name stands nearer its own tile's ink than any other tile's of its
// list, and runs no more than the ink slack onto another tile's ink; where
// the list stands its rows, before its view squeezes one, the rows scrolled
// out of sight included.
std::vector<std::pair<std::string, std::string>> logRowCaptionFindings(const std::string& dump,
                                                                       const std::vector<Item>& items)
{
    std::vector<std::pair<std::string, std::string>> found;
    struct Tile {
        size_t item;
        Rect ink, caption;
    };
    std::vector<Tile> tiles;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.cls != "ElementImage" || item.frame.w <= 0 || item.frame.h <= 0 ||
            dumpField(item.line, "visible") != "1")
            continue;
        // Below a row, it and every widget between them shown.
        bool inRow = false, drawn = true;
        for (size_t k = 0; k < i; ++k)
            if (i < items[k].end) {
                inRow = inRow || items[k].cls == "ReactionLogItem";
                if (inRow)
                    drawn = drawn && dumpField(items[k].line, "visible") == "1";
            }
        if (!inRow || !drawn)
            continue;
        Tile tile{i, tileInk(dump, item.place), Rect{}};
        const std::string caption = dumpField(item.line, "caption");
        if (!caption.empty()) {
            const Rect c = parseRect(caption);
            const float sx = item.place.w / item.frame.w, sy = item.place.h / item.frame.h;
            tile.caption = Rect{item.place.x + c.x * sx, item.place.y + c.y * sy, c.w * sx, c.h * sy};
        }
        tiles.push_back(tile);
    }
    auto tenths = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
        return std::string(text);
    };
    for (const Tile& tile : tiles) {
        if (tile.caption.area() <= 0)
            continue;
        const Item& item = items[tile.item];
        const std::string element = dumpField(item.line, "element");
        const float own = gapBetween(tile.caption, tile.ink);
        for (const Tile& other : tiles) {
            const Item& next = items[other.item];
            if (&tile == &other || next.view != item.view)
                continue;
            const Rect met = tile.caption.meet(other.ink);
            const std::string name = dumpField(next.line, "element");
            if (met.w > kInkSlack && met.h > kInkSlack)
                found.emplace_back(item.path, "caption of " + element + " runs " + tenths(met.h) +
                                                  " units onto the picture of " + name + " (" +
                                                  rectText(tile.caption) + ")");
            else if (gapBetween(tile.caption, other.ink) <= own)
                found.emplace_back(item.path, "caption of " + element + " stands " +
                                                  tenths(gapBetween(tile.caption, other.ink)) +
                                                  " from the picture of " + name + ", " + tenths(own) +
                                                  " from its own");
        }
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> boardCaptionFindings(const std::string& dump)
{
    std::vector<std::pair<std::string, std::string>> found;
    struct Tile {
        std::string element;
        bool piece = false;
        Rect ink, caption;
    };
    std::vector<Tile> tiles;
    std::string where;
    float stepX = 0, stepY = 0;
    bool inBoard = false;
    for (const std::string& line : lines(dump)) {
        if (!line.empty() && line[0] != ' ') {
            inBoard = line.rfind("board ", 0) == 0;
            if (inBoard) {
                where = currentOf(dump) + "/" + dumpField(line, "game") + "/";
                std::sscanf(dumpField(line, "step").c_str(), "%f,%f", &stepX, &stepY);
            }
        }
        if (!inBoard || line.rfind("  tile ", 0) != 0)
            continue;
        Tile tile;
        const size_t from = line.find("element=") + 8;
        tile.element = line.substr(from, line.find(" cell=", from) == std::string::npos
                                             ? line.find(" piece ", from) - from
                                             : line.find(" cell=", from) - from);
        tile.piece = line.find(" piece ") != std::string::npos;
        const Rect place = parseRect(dumpField(line, "screen"));
        tile.ink = tileInk(dump, place);
        const std::string caption = dumpField(line, "caption");
        if (!caption.empty() && !tile.piece) {
            const Rect c = parseRect(caption);
            // Its room: the cell's step, centred on the tile.
            const Rect inStep{c.x + (stepX - place.w) / 2, c.y, c.w, c.h};
            for (const std::string& what :
                 captionSizeFindings(dump, tile.element, inStep, dumpField(line, "lines"), stepX))
                found.emplace_back(where + tile.element, what);
            tile.caption = Rect{place.x + c.x, place.y + c.y, c.w, c.h};
        }
        tiles.push_back(tile);
    }
    auto meets = [](const Rect& a, const Rect& b) {
        const Rect both = a.meet(b);
        return both.w > kInkSlack && both.h > kInkSlack;
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        if (tile.caption.area() <= 0)
            continue;
        // On its own tile's ink the name hides what that tile covers.
        const bool onOwnTile = grown(tile.ink, kInkSlack).meet(tile.caption).area() + 0.01f >= tile.caption.area();
        for (size_t j = 0; j < tiles.size(); ++j) {
            const Tile& other = tiles[j];
            if (j == i || other.piece)
                continue;
            const char* how = j > i ? " is covered by the tile of " : " runs onto the tile of ";
            if (meets(tile.caption, other.ink) && (j > i || !onOwnTile))
                found.emplace_back(where + tile.element, "caption of " + tile.element + how + other.element + " (" +
                                                             rectText(tile.caption) + ")");
            if (j > i && other.caption.area() > 0 && meets(tile.caption, other.caption))
                found.emplace_back(where + tile.element,
                                   "caption of " + tile.element + " meets the caption of " + other.element);
        }
    }
    return found;
}

// Where an element picture's name (its `caption`, in the picture's own
// units) is drawn on the screen: with its picture where it stands, squeezed
// with its row when a scroll view squeezes that, and cut to the scroll views
// that clip their rows.
Rect captionOnScreen(const std::vector<Item>& items, const Item& item, const Rect& caption)
{
    const float sx = item.frame.w > 0 ? item.place.w / item.frame.w : 1.0f;
    const float sy = item.frame.h > 0 ? item.place.h / item.frame.h : 1.0f;
    Rect area = item.squeeze.apply(
        Rect{item.place.x + caption.x * sx, item.place.y + caption.y * sy, caption.w * sx, caption.h * sy});
    for (long v = item.view; v >= 0; v = items[static_cast<size_t>(v)].view)
        if (dumpField(items[static_cast<size_t>(v)].line, "clip") == "1")
            area = area.meet(items[static_cast<size_t>(v)].screen);
    return area;
}

// The room a button's caption leaves at each side of the button.
const float kCaptionMargin = 4.0f;
// The room a text's ink leaves to a button drawn beside it.
const float kInkClearance = 3.0f;

// The bundle's picture `image` (as a dump names it) of the dump's resolution
// (its "window=" size), read once; an empty one when there is none.
const PngImage& bundlePicture(const std::string& dump, const std::string& image)
{
    static std::map<std::string, PngImage> pictures;
    const std::string path = kBundle + "/resolution/" + headField(dump, "scaler ", "window") + "/" + image;
    auto found = pictures.find(path);
    if (found == pictures.end()) {
        found = pictures.emplace(path, PngImage()).first;
        if (!found->second.load(path))
            found->second = PngImage();
    }
    return found->second;
}

// Whether the picture of `item` (drawn stretched over its place on the
// screen) has ink under `area`: a pixel at least a quarter opaque. A widget
// whose picture is not a file of the bundle counts as ink all over.
bool pictureInkUnder(const std::string& dump, const Item& item, const Rect& area)
{
    const Rect met = item.screen.meet(area);
    if (met.area() <= 0.0f)
        return false;
    const std::string image = dumpField(item.line, "image");
    if (image.empty())
        return true;
    const PngImage& picture = bundlePicture(dump, image);
    if (picture.width == 0 || picture.height == 0 || item.screen.w <= 0 || item.screen.h <= 0)
        return true;
    auto column = [&](float x) {
        return std::clamp(static_cast<long>((x - item.screen.x) / item.screen.w * static_cast<float>(picture.width)),
                          0L, static_cast<long>(picture.width) - 1);
    };
    auto row = [&](float y) {
        return std::clamp(static_cast<long>((y - item.screen.y) / item.screen.h * static_cast<float>(picture.height)),
                          0L, static_cast<long>(picture.height) - 1);
    };
    for (long y = row(met.y); y <= row(met.y + met.h - 0.01f); ++y)
        for (long x = column(met.x); x <= column(met.x + met.w - 0.01f); ++x)
            if (picture.rgba[(static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4 + 3] >= 64)
                return true;
    return false;
}

// A badge marks one button: its picture lies over no other widget that
// takes taps.
void badgesOnOneButton(const std::vector<Item>& items, std::vector<std::pair<std::string, std::string>>& found)
{
    for (size_t b = 0; b < items.size(); ++b) {
        const Item& badge = items[b];
        if (!badge.shown || badge.unplaced || badge.cls.find("Badge") == std::string::npos || badge.frame.area() <= 0)
            continue;
        std::string under;
        size_t counted = 0; // one past the subtree of the last button counted
        for (size_t k = 0; k < items.size(); ++k) {
            const Item& button = items[k];
            const bool carries = k < b && b < button.end;
            if (k != b && k >= counted && !carries && button.shown && !button.unplaced && takesTaps(button) &&
                button.frame.area() > 0 && button.screen.meet(badge.screen).area() > 1.0f) {
                under += (under.empty() ? "" : " and ") + button.path;
                counted = button.end;
            }
        }
        if (under.find(" and ") != std::string::npos)
            found.emplace_back(badge.path, "lies over " + under);
    }
}

// The pixel of `picture`, the picture of `item`, drawn at the design point
// (x, y): stretched over the widget, or cut in nine as a scale-9 image cuts it
// when the widget has room for its corners (a third of the picture each
// way), the corners kept and the middles stretched. -1 off the widget.
// `scale` is the picture's pixels per design unit.
long picturePixelAt(const Item& item, const PngImage& picture, float scale, float x, float y)
{
    const Rect& at = item.screen;
    if (x < at.x || y < at.y || x >= at.x + at.w || y >= at.y + at.h || picture.width == 0 || picture.height == 0)
        return -1;
    const float sw = static_cast<float>(picture.width) / scale;
    const float sh = static_cast<float>(picture.height) / scale;
    const bool nine = item.cls == "JImageScale9" && at.w >= 2.0f * sw / 3.0f && at.h >= 2.0f * sh / 3.0f;
    // Along one side: the point `u` of a widget `size` long, in the picture's units.
    auto along = [&](float u, float size, float side) {
        const float corner = side / 3.0f;
        if (!nine)
            return u / size * side;
        if (u < corner)
            return u;
        if (u > size - corner)
            return side - (size - u);
        return corner + (u - corner) / (size - 2.0f * corner) * corner;
    };
    const long column = std::clamp(static_cast<long>(along(x - at.x, at.w, sw) * scale), 0L,
                                   static_cast<long>(picture.width) - 1);
    const long row = std::clamp(static_cast<long>(along(y - at.y, at.h, sh) * scale), 0L,
                                static_cast<long>(picture.height) - 1);
    return row * static_cast<long>(picture.width) + column;
}

// The least difference of two colours (the sum over red, green and blue)
// that counts as an edge drawn in a picture, well above the shades of a
// gradient or a smoothed outline.
constexpr int kEdgeContrast = 96;
// The least part of a text's ink, in square design units, over the other
// side of such an edge that counts.
constexpr float kEdgeArea = 2.0f;

// Whether the picture of `item`, which holds all of `ink`, shows an edge
// inside it under the ink: the ink lies over two colours of it that differ
// as a plate's body and its rim do, where the letters would fade into the
// rim or be cut by it. The colour under the ink's middle is the plate's;
// only the middle half of the ink's height counts, where the letters are
// (the corners of a text's box are mostly empty: a rounded corner of a card
// may pass through them), and pixels less than a quarter opaque are left to
// the other rules.
bool edgeUnderInk(const std::string& dump, const Item& item, const Rect& ink)
{
    const std::string image = dumpField(item.line, "image");
    if (image.empty())
        return false;
    const PngImage& picture = bundlePicture(dump, image);
    float scale = std::strtof(headField(dump, "scaler ", "pixel_scale").c_str(), nullptr);
    if (scale <= 0.0f)
        scale = 1.0f;
    const long middle = picturePixelAt(item, picture, scale, ink.x + ink.w / 2, ink.y + ink.h / 2);
    if (middle < 0 || picture.rgba[static_cast<size_t>(middle) * 4 + 3] < 64)
        return false;
    const uint8_t* body = &picture.rgba[static_cast<size_t>(middle) * 4];
    const Rect area{ink.x + kInkSlack, ink.y + ink.h / 4, ink.w - 2 * kInkSlack, ink.h / 2};
    const float step = 0.5f;
    float across = 0.0f;
    for (float y = area.y + step / 2; y < area.y + area.h; y += step)
        for (float x = area.x + step / 2; x < area.x + area.w; x += step) {
            const long at = picturePixelAt(item, picture, scale, x, y);
            if (at < 0)
                continue;
            const uint8_t* pixel = &picture.rgba[static_cast<size_t>(at) * 4];
            if (pixel[3] >= 64 && std::abs(pixel[0] - body[0]) + std::abs(pixel[1] - body[1]) +
                                          std::abs(pixel[2] - body[2]) > kEdgeContrast)
                across += step * step;
        }
    return across > kEdgeArea;
}

// Whether the picture of `item` is opaque all over `area`, drawn as
// picturePixelAt draws it: a plate that hides what lies under it there. A
// picture that is not a file of the bundle hides nothing.
bool pictureHidesUnder(const std::string& dump, const Item& item, const Rect& area)
{
    const std::string image = dumpField(item.line, "image");
    if (image.empty() || area.w <= 0.0f || area.h <= 0.0f)
        return false;
    const PngImage& picture = bundlePicture(dump, image);
    float scale = std::strtof(headField(dump, "scaler ", "pixel_scale").c_str(), nullptr);
    if (scale <= 0.0f)
        scale = 1.0f;
    const float step = 0.5f;
    for (float y = area.y + step / 2; y < area.y + area.h; y += step)
        for (float x = area.x + step / 2; x < area.x + area.w; x += step) {
            const long at = picturePixelAt(item, picture, scale, x, y);
            if (at < 0 || picture.rgba[static_cast<size_t>(at) * 4 + 3] < 224)
                return false;
        }
    return true;
}

// A text drawn over a picture under it that neither carries it (a button's
// caption, a label on its image) nor holds all its ink (a plate, a panel, a
// background): its lines cross the picture's edge, as a line written across
// a bar. A text on the picture right under it that holds all its ink keeps to
// one colour of it (edgeUnderInk): a panel's rim is an edge too; where that
// picture is opaque under all the ink (a notification's panel), the pictures
// drawn before it are hidden under the text and do not count. `inked` are
// the texts with ink.
void inkAcrossPictures(const std::string& dump, const std::vector<Item>& items, const std::vector<size_t>& inked,
                       std::vector<std::pair<std::string, std::string>>& found)
{
    for (size_t i : inked) {
        const Item& item = items[i];
        if (item.moved || onArrow(items, i))
            continue;
        const Rect ink = inkOf(item);
        // The plate the text stands on, opaque under all its ink: what is
        // drawn before it lies hidden under the text.
        size_t plate = 0;
        // The picture drawn right under the ink's middle, carrier or not.
        for (size_t j = i; j-- > 0;) {
            const Item& picture = items[j];
            if (!picture.shown || !drawsPicture(picture) || picture.over >= 0 || picture.overlay != item.overlay ||
                picture.screen.meet(Rect{ink.x + ink.w / 2, ink.y + ink.h / 2, 0.01f, 0.01f}).area() <= 0.0f)
                continue;
            if (!picture.unplaced && !picture.turned && !picture.moved && !onArrow(items, j) &&
                grown(picture.screen, kInkSlack).meet(ink).area() + 1.0f >= ink.area()) {
                if (edgeUnderInk(dump, picture, ink))
                    found.emplace_back(item.path, "ink of \"" + dumpText(item.line) + "\" lies across an edge inside "
                                                      "the picture of " + picture.path + " at " +
                                                      rectText(picture.screen));
                if (pictureHidesUnder(dump, picture, grown(ink, -kInkSlack)))
                    plate = j;
            }
            break;
        }
        for (size_t j = plate; j < i; ++j) {
            const Item& picture = items[j];
            if (i < picture.end || !picture.shown || !drawsPicture(picture) || picture.unplaced || picture.turned ||
                picture.moved || picture.overlay != item.overlay || onArrow(items, j))
                continue;
            const Rect under = picture.screen;
            if (ink.meet(under).area() > 4.0f && ink.meet(grown(under, kInkSlack)).area() + 1.0f < ink.area() &&
                pictureInkUnder(dump, picture, grown(ink, -kInkSlack)))
                found.emplace_back(item.path, "ink of \"" + dumpText(item.line) + "\" lies across the picture of " +
                                                  picture.path + " at " + rectText(under));
        }
    }
}

// How far a counter's picture may stand from its number's ink and still be
// beside it, in design units.
constexpr float kBeside = 4.0f;

// 13. The counters that place their pictures by the width of their number (a
// mana counter's "icon" and "glow", a price tag's icon "tag"): the icon stands
// before the number, its right edge within kBeside of the number's ink (a
// price tag's icon reaches a fifth of its width into the text's place, so a
// quarter of it may lie on the ink), on the ink's lines; a glow is centred on
// the number, within kBeside.
void counterPicturesBeside(const std::vector<Item>& items, std::vector<std::pair<std::string, std::string>>& found)
{
    // The first shown descendant of the widget at `i` named `name`.
    auto descendant = [&](size_t i, const std::string& name) -> const Item* {
        for (size_t k = i + 1; k < items[i].end; ++k)
            if (items[k].name == name)
                return items[k].shown ? &items[k] : nullptr;
        return nullptr;
    };
    auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& counter = items[i];
        if (!counter.shown || counter.unplaced || counter.turned ||
            (counter.cls != "ManaWidget" && counter.cls != "PriceTag"))
            continue;
        const bool mana = counter.cls == "ManaWidget";
        const Item* number = mana ? descendant(i, "value") : &counter;
        if (number == nullptr || dumpField(number->line, "textbox").empty() || dumpText(number->line).empty())
            continue;
        const Rect ink = inkOf(*number);
        // The number without its colour markup.
        static const std::regex markup("\\{\\{[^}]*\\}\\}");
        const std::string text = std::regex_replace(dumpText(number->line), markup, "");
        if (const Item* icon = descendant(i, mana ? "icon" : "tag"); icon != nullptr && icon->screen.area() > 0) {
            const float gap = ink.x - (icon->screen.x + icon->screen.w);
            const bool rows = icon->screen.y < ink.y + ink.h && ink.y < icon->screen.y + icon->screen.h;
            if (!rows || gap > kBeside || gap < -icon->screen.w / 4)
                found.emplace_back(icon->path, "the picture of " + counter.path + " stands at " +
                                                   rectText(icon->screen) + ", not beside its number \"" + text +
                                                   "\" (ink at " + rectText(ink) + "): " + whole(gap) +
                                                   " units from it");
        }
        if (const Item* glow = mana ? descendant(i, "glow") : nullptr; glow != nullptr && glow->screen.area() > 0) {
            const float off = (glow->screen.x + glow->screen.w / 2) - (ink.x + ink.w / 2);
            if (std::fabs(off) > kBeside)
                found.emplace_back(glow->path, "the glow of " + counter.path + " is centred " + whole(off) +
                                                   " units from its number \"" + text + "\" (ink at " +
                                                   rectText(ink) + ")");
        }
    }
}

// The dump's "board" section: the path of its game ("SCREEN/GAME") and its
// lines below its head; none without the section.
struct BoardSection {
    std::string game;
    std::vector<std::string> lines;
};

BoardSection boardSection(const std::string& dump)
{
    BoardSection board;
    bool inBoard = false;
    for (const std::string& line : lines(dump)) {
        if (!line.empty() && line[0] != ' ') {
            inBoard = line.rfind("board ", 0) == 0;
            if (inBoard)
                board.game = currentOf(dump) + "/" + dumpField(line, "game");
        } else if (inBoard) {
            board.lines.push_back(line);
        }
    }
    return board;
}

// How far a rectangle reaches past another on its farthest side (0 inside).
float reachPast(const Rect& r, const Rect& within)
{
    return std::max({within.x - r.x, within.y - r.y, r.x + r.w - (within.x + within.w),
                     r.y + r.h - (within.y + within.h), 0.0f});
}

// The inside of a picture's frame, on the screen: the picture's place less,
// along each edge, the run of pixels of that edge's own colour from the
// middle of the edge inwards (a board's rim). The whole place for a picture
// that is not a file of the bundle.
Rect pictureWell(const std::string& dump, const Item& item)
{
    const PngImage& picture = bundlePicture(dump, dumpField(item.line, "image"));
    const uint32_t w = picture.width, h = picture.height;
    if (w == 0 || h == 0)
        return item.screen;
    auto pixel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    };
    // The run from (x, y) one pixel at a time by (dx, dy), at most half the side.
    auto run = [&](uint32_t x, uint32_t y, int dx, int dy, uint32_t side) {
        const uint32_t edge = pixel(x, y);
        uint32_t n = 0;
        while (n < side / 2 && pixel(x, y) == edge) {
            ++n;
            x = static_cast<uint32_t>(static_cast<int>(x) + dx);
            y = static_cast<uint32_t>(static_cast<int>(y) + dy);
        }
        return static_cast<float>(n);
    };
    const float kx = item.screen.w / static_cast<float>(w), ky = item.screen.h / static_cast<float>(h);
    const float left = run(0, h / 2, 1, 0, w) * kx, right = run(w - 1, h / 2, -1, 0, w) * kx;
    const float top = run(w / 2, 0, 0, 1, h) * ky, bottom = run(w / 2, h - 1, 0, -1, h) * ky;
    return Rect{item.screen.x + left, item.screen.y + top, item.screen.w - left - right,
                item.screen.h - top - bottom};
}

// The falling-element game's board: each tile resting on it (the dump's
// "board" section, the falling piece left out) and its name stand inside the
// frame of the picture they are drawn on (the smallest picture under every
// tile but the screen's background), with the ink slack.
void boardFrameFindings(const std::string& dump, const std::vector<Item>& items,
                        std::vector<std::pair<std::string, std::string>>& found)
{
    struct Tile {
        std::string element;
        Rect ink, caption;
    };
    std::vector<Tile> tiles;
    const BoardSection board = boardSection(dump);
    const std::string where = board.game + "/";
    for (const std::string& line : board.lines) {
        if (line.rfind("  tile ", 0) != 0 || line.find(" piece ") != std::string::npos)
            continue;
        const Rect place = parseRect(dumpField(line, "screen"));
        Tile tile{dumpField(line, "element"), tileInk(dump, place), Rect{}};
        if (const std::string caption = dumpField(line, "caption"); !caption.empty()) {
            const Rect c = parseRect(caption);
            tile.caption = Rect{place.x + c.x, place.y + c.y, c.w, c.h};
        }
        tiles.push_back(tile);
    }
    if (tiles.empty())
        return;
    const Item* picture = nullptr;
    for (const Item& item : items) {
        if (!item.shown || item.overlay || item.unplaced || item.turned || item.cls == "BkgImage" ||
            !drawsPicture(item) || (picture != nullptr && picture->screen.area() <= item.screen.area()))
            continue;
        bool under = true;
        for (const Tile& tile : tiles)
            under = under && inside(item.screen, Point{tile.ink.x + tile.ink.w / 2, tile.ink.y + tile.ink.h / 2});
        if (under)
            picture = &item;
    }
    if (picture == nullptr) {
        found.emplace_back(where + tiles.front().element, "the board's tiles stand on no picture of the screen");
        return;
    }
    const Rect well = pictureWell(dump, *picture);
    const Rect room = grown(well, kInkSlack);
    auto tenths = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
        return std::string(text);
    };
    for (const Tile& tile : tiles) {
        if (const float past = reachPast(tile.ink, room); past > 0.0f)
            found.emplace_back(where + tile.element, "the tile of " + tile.element + " runs " +
                                                         tenths(past + kInkSlack) + " units over the frame of " +
                                                         picture->path + " (" + rectText(tile.ink) + ", inside " +
                                                         rectText(well) + ")");
        if (const float past = reachPast(tile.caption, room); tile.caption.area() > 0 && past > 0.0f)
            found.emplace_back(where + tile.element, "the name of " + tile.element + " runs " +
                                                         tenths(past + kInkSlack) + " units over the frame of " +
                                                         picture->path + " (" + rectText(tile.caption) +
                                                         ", inside " + rectText(well) + ")");
    }
}

// Whether the widget draws an element's picture (a tile of a slot, a list or
// a pane).
bool isElementPicture(const Item& item)
{
    return !dumpField(item.line, "element").empty() && !dumpField(item.line, "style").empty();
}

// The help frame the falling-element game paints over its screen (the
// board's "help" line): on the screen, over no text (a label's ink, an
// element's name), and its arrow pointing at what it names: its tip on a
// picture (the board) or at an element's picture, within its sides and with
// nothing between them but that element's name.
void helpFrameFindings(const std::string& dump, const std::vector<Item>& items,
                       std::vector<std::pair<std::string, std::string>>& found)
{
    std::string help;
    const BoardSection board = boardSection(dump);
    for (const std::string& line : board.lines)
        if (line.rfind("  help ", 0) == 0)
            help = line;
    if (help.empty())
        return;
    const std::string where = board.game + "/help" + dumpField(help, "index");
    const Rect frame = parseRect(dumpField(help, "frame"));
    const Rect arrow = parseRect(dumpField(help, "arrow"));
    Point tip{0, 0};
    std::sscanf(dumpField(help, "tip").c_str(), "%f,%f", &tip.x, &tip.y);
    const Design design = designOf(dump);
    const Rect whole{0, 0, design.w, design.h};
    if (reachPast(frame, grown(whole, kInkSlack)) > 0.0f || reachPast(arrow, grown(whole, kInkSlack)) > 0.0f)
        found.emplace_back(where, "the help frame runs past the screen's edge (" + rectText(frame) + ")");
    // The texts of the screen: where their ink lands.
    struct Text {
        const Item* item;
        std::string what;
        Rect ink;
    };
    std::vector<Text> texts;
    for (const Item& item : items) {
        if (!item.shown || item.unplaced || item.turned)
            continue;
        if (isLabel(item) && !dumpText(item.line).empty() && !dumpField(item.line, "textbox").empty())
            texts.push_back({&item, "\"" + dumpText(item.line) + "\"", inkOf(item)});
        if (const std::string caption = dumpField(item.line, "caption"); !caption.empty() && isElementPicture(item))
            texts.push_back({&item, "the name of " + dumpField(item.line, "element"),
                             captionOnScreen(items, item, parseRect(caption))});
    }
    for (const Text& text : texts)
        for (const auto& [part, area] : {std::pair<const char*, Rect>{"frame", frame}, {"arrow", arrow}})
            if (area.meet(text.ink).area() > 1.0f)
                found.emplace_back(where, std::string("the help ") + part + " lies over " + text.what + " of " +
                                              text.item->path + " (" + rectText(text.ink) + ")");
    if (arrow.area() <= 0.0f)
        return;
    // The tip lies on a picture (the board it points into).
    for (const Item& item : items)
        if (item.shown && !item.overlay && !item.unplaced && item.cls != "BkgImage" && drawsPicture(item) &&
            inside(item.screen, tip))
            return;
    // Or at an element's picture, from the side the arrow comes from: along
    // the arrow's line, nothing but that element's name lies between them.
    const float dx = tip.x - (arrow.x + arrow.w / 2), dy = tip.y - (arrow.y + arrow.h / 2);
    const bool vertical = std::fabs(dy) >= std::fabs(dx);
    for (const Item& item : items) {
        if (!item.shown || item.unplaced || item.turned || !isElementPicture(item))
            continue;
        const Rect& tile = item.screen;
        Rect between;
        if (vertical) {
            if (tip.x < tile.x || tip.x > tile.x + tile.w)
                continue;
            const float from = dy < 0 ? tile.y + tile.h : tip.y, to = dy < 0 ? tip.y : tile.y;
            if (to < from - kInkSlack)
                continue;
            between = Rect{tip.x - 0.5f, from, 1.0f, std::max(0.0f, to - from)};
        } else {
            if (tip.y < tile.y || tip.y > tile.y + tile.h)
                continue;
            const float from = dx < 0 ? tile.x + tile.w : tip.x, to = dx < 0 ? tip.x : tile.x;
            if (to < from - kInkSlack)
                continue;
            between = Rect{from, tip.y - 0.5f, std::max(0.0f, to - from), 1.0f};
        }
        bool clear = true;
        for (const Text& text : texts)
            clear = clear && (text.item == &item || text.ink.meet(between).area() <= 0.0f);
        for (const Item& other : items)
            clear = clear && (&other == &item || !other.shown || !isElementPicture(other) ||
                              other.screen.meet(between).area() <= 0.0f);
        if (clear)
            return;
    }
    found.emplace_back(where, "the help frame's arrow points at nothing: its tip at " +
                                  std::to_string(static_cast<int>(std::lround(tip.x))) + "," +
                                  std::to_string(static_cast<int>(std::lround(tip.y))) +
                                  " lies on no picture and at no element's picture");
}

// Checks 2 to 8 on one dump; one text per finding ("WIDGET: what").
std::vector<std::pair<std::string, std::string>> findings(const std::string& dump, const std::string& screen,
                                                          const std::set<std::string>& keys)
{
    std::vector<std::pair<std::string, std::string>> found;
    const Design design = designOf(dump);
    const Rect whole{0, 0, design.w, design.h};
    std::vector<Item> items = readItems(dump, screen);
    static const std::regex rawKey("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$");
    auto add = [&](const Item& item, const std::string& what) { found.emplace_back(item.path, what); };
    // 1. One way back on a screen.
    std::string backs;
    for (const Item& item : items)
        if (item.shown && !item.overlay && takesTaps(item) && (item.name == "back" || item.name == "back_main"))
            backs += (backs.empty() ? "" : ", ") + item.path;
    if (backs.find(", ") != std::string::npos)
        found.emplace_back(screen, "shows more than one back button: " + backs);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown)
            continue;
        // 5. Pictures.
        if (item.line.find(" missing=1") != std::string::npos)
            add(item, "its picture " + dumpField(item.line, "image") + " is missing");
        // 3. Tappable widgets: inside the screen, not covered.
        if (takesTaps(item) && item.frame.area() > 0) {
            if (!item.moved && whole.meet(item.screen).area() + 1.0f < item.screen.area())
                add(item, "lies partly outside the screen");
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& above = items[j];
                if (!drawnOver(items, i, j) || !canCover(item, above) || pointsAt(items, j, item))
                    continue;
                const float covered = item.screen.meet(above.screen).area();
                if (covered >= 0.1f * item.screen.area() && covered > 64.0f)
                    add(item, "is covered by " + above.path);
            }
        }
        // An element picture's name, drawn below its tile.
        const std::string caption = dumpField(item.line, "caption");
        if (!caption.empty()) {
            const std::string element = dumpField(item.line, "element");
            if (!dumpField(item.line, "broken").empty())
                add(item, "caption of " + element + " is broken inside a word");
            if (!item.unplaced && !item.turned)
                for (const std::string& what :
                     captionSizeFindings(dump, element, parseRect(caption), dumpField(item.line, "lines"), item.frame.w))
                    add(item, what);
            const Rect area = captionOnScreen(items, item, parseRect(caption));
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& above = items[j];
                if (drawnOver(items, i, j) && canCover(item, above) &&
                    area.meet(above.screen).area() > 4.0f)
                    add(item, "caption of " + element + " is covered by " + above.path);
            }
        }
        if (!isLabel(item))
            continue;
        const std::string text = dumpText(item.line);
        if (text.empty())
            continue;
        // 2. Raw keys.
        if (std::regex_match(text, rawKey) || keys.count(text) != 0)
            add(item, "shows the raw key " + text);
        // 4. Text in its frame (the ink rule) and on the screen, words whole.
        const std::string box = dumpField(item.line, "textbox");
        if (!box.empty()) {
            const std::string outside = inkOutsideFrame(item.line);
            if (!outside.empty())
                add(item, outside);
            const Rect onScreen = inkOf(item);
            if (!item.moved && (onScreen.x < -1.0f || onScreen.y < -1.0f || onScreen.x + onScreen.w > design.w + 1.0f ||
                                onScreen.y + onScreen.h > design.h + 1.0f))
                add(item, "text \"" + text + "\" runs past the screen's edge");
        }
        if (!dumpField(item.line, "broken").empty())
            add(item, "text \"" + text + "\" is broken inside a word");
        // 4. Texts stay in sight: no picture drawn over them, and no widget
        // that takes taps (a close button) over their ink.
        const Rect textArea = box.empty() ? item.screen : inkOf(item);
        const bool counter = isCounter(items, i);
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& above = items[j];
            if (!drawnOver(items, i, j) || !(canCover(item, above) || takesTapsOver(item, above)))
                continue;
            const float covered = textArea.meet(above.screen).area();
            if (covered > 4.0f)
                add(item, (counter ? "counter \"" : "text \"") + text + "\" is covered by " + above.path);
            else if (!box.empty() && takesTapsOver(item, above) && drawsPicture(above) &&
                     grown(textArea, kInkClearance).meet(above.screen).area() > 0.0f)
                add(item, "text \"" + text + "\" touches " + above.path);
        }
    }
    // 6. Ink: the lines of a text stay inside its frame (one unit of slack)
    // and inside the box it is on; two texts' ink never meets.
    std::vector<size_t> inked;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown || item.unplaced || item.turned || !isLabel(item) || dumpText(item.line).empty() ||
            dumpField(item.line, "textbox").empty())
            continue;
        inked.push_back(i);
        const std::string text = dumpText(item.line);
        // A button's caption keeps a margin from the button's edges; a
        // tutorial arrow's text that a button carries is not its caption.
        for (size_t k = 0; k < i && !onArrow(items, i); ++k) {
            const Item& button = items[k];
            if (i >= button.end || !takesTaps(button) || !drawsPicture(button))
                continue;
            const Rect ink = inkOf(item);
            if (ink.x < button.screen.x + kCaptionMargin ||
                ink.x + ink.w > button.screen.x + button.screen.w - kCaptionMargin)
                add(item, "caption \"" + text + "\" fills its button " + button.path + " to the edge");
        }
        const long box = boxOf(items, i);
        if (box >= 0 && !item.moved) {
            const Rect ink = inkOf(item);
            const Rect& frame = items[static_cast<size_t>(box)].screen;
            if (frame.meet(ink).area() + 1.0f < ink.area())
                add(item, "ink of \"" + text + "\" runs out of its box " + items[static_cast<size_t>(box)].path);
        }
    }
    inkAcrossPictures(dump, items, inked, found);
    badgesOnOneButton(items, found);
    for (size_t a = 0; a < inked.size(); ++a)
        for (size_t c = a + 1; c < inked.size(); ++c) {
            const Item& first = items[inked[a]];
            const Item& second = items[inked[c]];
            if (first.moved != second.moved || first.overlay != second.overlay)
                continue;
            if (inkOf(first).meet(inkOf(second)).area() > 1.0f)
                add(first, "ink of \"" + dumpText(first.line) + "\" meets the ink of " + second.path + " \"" +
                               dumpText(second.line) + "\"");
        }
    // 10. Texts that move (a swaying quote, a sliding caption, a label that
    // grows) at each end of their motion: their ink stays on the screen and
    // in its box, and meets no text that stands still.
    for (size_t a : inked) {
        const Item& item = items[a];
        if (item.reaches.empty() || item.moved)
            continue;
        const std::string text = dumpText(item.line);
        const long box = boxOf(items, a);
        std::set<std::string> told;
        auto tell = [&](const std::string& kind, const std::string& what, const Rect& at) {
            if (told.insert(kind).second)
                add(item, "ink of \"" + text + "\" " + what + " at an end of its motion (" + rectText(at) + ")");
        };
        for (const Reach& reach : item.reaches) {
            const Rect at = reach.apply(inkOf(item));
            if (at.x < -kInkSlack || at.y < -kInkSlack || at.x + at.w > design.w + kInkSlack ||
                at.y + at.h > design.h + kInkSlack)
                tell("screen", "runs past the screen's edge", at);
            if (box >= 0 && items[static_cast<size_t>(box)].screen.meet(at).area() + 1.0f < at.area())
                tell("box", "runs out of its box " + items[static_cast<size_t>(box)].path, at);
            for (size_t c : inked) {
                const Item& other = items[c];
                if (c != a && other.reaches.empty() && !other.moved && other.overlay == item.overlay &&
                    at.meet(inkOf(other)).area() > 1.0f)
                    tell("meets " + other.path,
                         "meets the ink of " + other.path + " \"" + dumpText(other.line) + "\"", at);
            }
        }
    }
    // 11. A selected tile's frame is drawn over its caption, which stands
    // clear of the frame's ink.
    for (const Item& item : items) {
        const std::string caption = dumpField(item.line, "caption");
        if (item.shown && !item.unplaced && dumpField(item.line, "selected") == "1" && !caption.empty() &&
            selectionFrameMeets(dump, item.frame, parseRect(caption)))
            add(item, "caption of " + dumpField(item.line, "element") + " is covered by its selection frame");
    }
    // 13. The texts an element slot holds beside its element (the target's
    // score) keep clear of the element's name, of however many lines.
    for (size_t slot = 0; slot < items.size(); ++slot) {
        if (!items[slot].shown || items[slot].cls != "ElementSlot")
            continue;
        for (size_t e = slot + 1; e < items[slot].end; ++e) {
            const Item& picture = items[e];
            const std::string caption = dumpField(picture.line, "caption");
            if (!picture.shown || picture.unplaced || caption.empty())
                continue;
            const Rect name = captionOnScreen(items, picture, parseRect(caption));
            for (size_t t = slot + 1; t < items[slot].end; ++t) {
                const Item& label = items[t];
                if (label.shown && !label.unplaced && isLabel(label) && !dumpText(label.line).empty() &&
                    !dumpField(label.line, "textbox").empty() && inkOf(label).meet(name).area() > 1.0f)
                    add(label, "ink of \"" + dumpText(label.line) + "\" meets the caption of " +
                                   dumpField(picture.line, "element"));
            }
        }
    }
    // 12. Scroll views: one whose content is taller than the view scrolls
    // (its arrow is held above, as a picture over the rows in sight);
    // nothing in it is drawn outside it (a row crossing its edge is squeezed
    // into it, but not what the row holds outside its own frame).
    for (size_t v = 0; v < items.size(); ++v) {
        const Item& view = items[v];
        const std::string content = dumpField(view.line, "content");
        const std::string axes = dumpField(view.line, "scroll");
        if ((view.shown || view.inView) && !view.unplaced && !content.empty() &&
            parseRect(content).h > view.frame.h + kInkSlack &&
            !(axes.empty() || axes == "vertical" || axes == "both"))
            add(view, "holds " + std::to_string(static_cast<int>(parseRect(content).h)) + " of content in a view " +
                          std::to_string(static_cast<int>(view.frame.h)) + " high but does not scroll");
    }
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& item = items[k];
        if (item.view < 0 || !item.inView || item.unplaced || item.turned || item.over >= 0)
            continue;
        const Item& view = items[static_cast<size_t>(item.view)];
        if (dumpField(view.line, "clip") == "1")
            continue;  // drawn as they are, clipped to the view
        const bool text = isLabel(item) && !dumpText(item.line).empty() && !dumpField(item.line, "textbox").empty();
        if (!text && !drawsPicture(item))
            continue;
        const Rect at = text ? inkOf(item) : item.screen;
        if (view.screen.meet(at).area() + kInkSlack < at.area())
            add(item, "is drawn outside its scroll view " + view.path + " (" + rectText(at) + ")");
    }
    // 7. A shown button's centre is its own: no other widget that takes or
    // swallows taps (a tutorial arrow, its plate) is drawn over it.
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.shown || item.unplaced || item.over >= 0 || !takesTaps(item) || item.frame.area() <= 0 ||
            item.cls == "GalleryControl")
            continue;
        const Point centre{item.screen.x + item.screen.w / 2, item.screen.y + item.screen.h / 2};
        for (size_t j = item.end; j < items.size(); ++j) {
            const Item& above = items[j];
            if (!above.shown || above.unplaced || above.over >= 0 || (above.overlay && !item.overlay) ||
                !(takesTaps(above) || swallowsTaps(items, j)) || !inside(above.screen, centre))
                continue;
            add(item, "its centre is covered by " + above.path);
            break;
        }
    }
    // 9. The alphabetical lists: each element's name nearer its own picture
    // than the next letter's heading, and at least three rows of headings
    // and pictures in sight when the list holds them.
    for (size_t a = 0; a < items.size(); ++a) {
        const Item& list = items[a];
        if (!list.shown || list.cls != "AlphabetWidget")
            continue;
        float rowHeight = 0;
        bool header = false, line = false;
        for (size_t k = a + 1; k < list.end; ++k) {
            const Item& item = items[k];
            if (item.depth != list.depth + 1)
                continue;
            if (!header && item.name == "alphabet_header") {
                rowHeight += item.frame.h;
                header = true;
            } else if (!line && item.cls == "AlphabetLine") {
                rowHeight += item.frame.h;
                line = true;
            }
        }
        int groups = 0;
        std::sscanf(dumpField(list.line, "groups").c_str(), "%d", &groups);
        if (header && line && groups >= 3 && list.frame.h + 1.0f < 3 * rowHeight)
            add(list, "shows " + std::to_string(list.frame.h / rowHeight).substr(0, 3) +
                          " rows of its list, fewer than three");
        for (size_t k = a + 1; k < list.end; ++k) {
            const Item& picture = items[k];
            const std::string caption = dumpField(picture.line, "caption");
            if (!picture.shown || caption.empty())
                continue;
            const Rect c = parseRect(caption);
            // The list's own spacing: where its rows stand, before the view
            // squeezes a row that crosses its edge.
            const float top = picture.place.y + c.y, bottom = top + c.h;
            const float above = top - (picture.place.y + picture.frame.h);
            for (size_t h = k + 1; h < list.end; ++h) {
                const Item& letters = items[h];
                if (letters.name != "letters" || !isLabel(letters) || dumpField(letters.line, "textbox").empty())
                    continue;
                const float below = letters.place.y + parseRect(dumpField(letters.line, "textbox")).y - bottom;
                if (below < above)
                    add(picture, "its name stands " + std::to_string(static_cast<int>(below)) +
                                     " above the next heading \"" + dumpText(letters.line) + "\" and " +
                                     std::to_string(static_cast<int>(above)) + " below its picture");
                break;
            }
        }
    }
    // 8. A box stands inside the screen.
    for (const Item& item : items)
        if (item.shown && isBox(item) && whole.meet(item.screen).area() + 1.0f < item.screen.area())
            add(item, "the box lies partly outside the screen");
    counterPicturesBeside(items, found);
    const auto logRows = logRowCaptionFindings(dump, items);
    found.insert(found.end(), logRows.begin(), logRows.end());
    const auto board = boardCaptionFindings(dump);
    found.insert(found.end(), board.begin(), board.end());
    boardFrameFindings(dump, items, found);
    helpFrameFindings(dump, items, found);
    if (screen == "Groups") {
        const auto panes = paneCaptionFindings(dump);
        found.insert(found.end(), panes.begin(), panes.end());
    }
    return found;
}

std::string inkOutsideFrame(const std::string& line)
{
    const std::string box = dumpField(line, "textbox");
    if (box.empty() || dumpText(line).empty())
        return "";
    const Rect frame = parseRect(dumpField(line, "frame"));
    const Rect b = parseRect(box);
    if (b.x >= -kInkSlack && b.y >= -kInkSlack && b.x + b.w <= frame.w + kInkSlack && b.y + b.h <= frame.h + kInkSlack)
        return "";
    auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "ink of \"" + dumpText(line) + "\" stands " + whole(b.w) + "x" + whole(b.h) + " at " + whole(b.x) + "," +
           whole(b.y) + " in a frame " + whole(frame.w) + "x" + whole(frame.h);
}

// A known finding's "PROFILE SCREEN WIDGET" split in three; false when it
// has not three parts.
bool splitWhere(const std::string& where, std::string& profile, std::string& screen, std::string& widget)
{
    char p[64] = {}, s[64] = {}, w[256] = {};
    if (std::sscanf(where.c_str(), "%63s %63s %255s", p, s, w) != 3)
        return false;
    profile = p;
    screen = s;
    widget = w;
    return true;
}

// "*" matches any run of characters, "/" included.
bool fits(const std::string& pattern, const std::string& value)
{
    return fnmatch(pattern.c_str(), value.c_str(), 0) == 0;
}

std::string whoOf(const std::string& profile, const std::string& env)
{
    return env.empty() ? profile : profile + ":ru";
}

// Whether a known finding's "PROFILE" or "PROFILE:LANGUAGE" names the walk of
// `who`.
bool fitsWho(const std::string& pattern, const std::string& who)
{
    const size_t mark = pattern.find(':');
    const std::string language = mark == std::string::npos ? "" : pattern.substr(mark + 1);
    const size_t at = who.find(':');
    return fits(pattern.substr(0, mark), who.substr(0, at)) &&
           (language.empty() || (at != std::string::npos && who.substr(at + 1) == language));
}

// How often each known finding of a table matched a finding in this process,
// by its index in the table.
std::vector<int>& knownMatches(const std::vector<KnownFinding>& table)
{
    static std::map<const std::vector<KnownFinding>*, std::vector<int>> matches;
    std::vector<int>& counts = matches[&table];
    counts.resize(table.size(), 0);
    return counts;
}

bool known(const std::vector<KnownFinding>& table, const std::string& who, const std::string& screen,
           const std::string& widget, const std::string& what)
{
    for (const KnownFinding& k : table) {
        if (!k.what.empty() && !std::regex_match(what, std::regex(k.what)))
            continue;
        std::string p, s, w;
        if (!splitWhere(k.where, p, s, w))
            continue;
        if (fitsWho(p, who) && fits(s, screen) && fits(w, widget)) {
            ++knownMatches(table)[static_cast<size_t>(&k - table.data())];
            return true;
        }
    }
    return false;
}

void addShown(Shown& shown, const std::string& place, const std::string& dump, const std::string& screen)
{
    for (const Item& item : readItems(dump, screen))
        if (item.shown)
            shown.emplace(place, item.path);
}

void checkKnownFindingsMatched(const std::string& who, const std::vector<KnownFinding>& table, const Shown& shown)
{
    if (::testing::Test::HasFatalFailure())
        return;  // a walk did not run: its findings are not in
    for (size_t i = 0; i < table.size(); ++i) {
        std::string profile, screen, widget;
        if (!splitWhere(table[i].where, profile, screen, widget) || !fitsWho(profile, who) ||
            knownMatches(table)[i] != 0)
            continue;
        if (std::any_of(shown.begin(), shown.end(),
                        [&](const auto& s) { return fits(screen, s.first) && fits(widget, s.second); }))
            ADD_FAILURE() << who << ": the known finding \"" << table[i].where << "\" (" << table[i].what
                          << ") matches nothing";
    }
}

bool dumpHolds(const std::string& dump, const std::string& holds)
{
    const size_t colon = holds.find(':');
    if (colon == std::string::npos)
        return dump.find(" " + holds) != std::string::npos;
    const std::string field = holds.substr(colon + 1);
    const size_t equals = field.find('=');
    for (const std::string& line : lines(dump))
        if (line.find(" name=\"" + holds.substr(0, colon) + "\" ") != std::string::npos &&
            dumpField(line, field.substr(0, equals)) == field.substr(equals + 1))
            return true;
    return false;
}

// The layout file of a screen in the profile's "layouts.xml".
std::string layoutFileOf(const std::string& aspect, const std::string& screen)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/layouts.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Layout"); e != nullptr;
         e = e->NextSiblingElement("Layout"))
        if (e->Attribute("name") != nullptr && screen == e->Attribute("name") && e->Attribute("xml") != nullptr)
            return e->Attribute("xml");
    return "";
}

std::vector<std::string> reachSteps(const std::string& reach)
{
    std::vector<std::string> steps;
    size_t start = 0;
    while (start < reach.size()) {
        size_t end = reach.find(';', start);
        if (end == std::string::npos)
            end = reach.size();
        if (end > start)
            steps.push_back(reach.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

std::string stepLines(const std::string& aspect, const std::string& reach, int settle)
{
    std::string out;
    for (const std::string& step : reachSteps(reach)) {
        if (step[0] == '=') {
            out += step.substr(1) + "\n";
        } else {
            const size_t colon = step.find(':');
            out += "tap " + at(layoutCentre(aspect, step.substr(0, colon), step.substr(colon + 1))) + "\n";
        }
        out += "wait " + std::to_string(settle) + "\n";
    }
    return out;
}

std::string shownBox(const std::string& dump)
{
    return headField(dump, "dialogs ", "current");
}


} // namespace screen_check
