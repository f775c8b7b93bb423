#pragma once

// The screen check's reading of a dump and its checks, shared by its walks
// (ScreenCheckWalk.h, ScreenCheckBoxes.h, ScreenCheckTaps.h) and its tests
// (ScreenCheckProgramTest.cpp, which describes the check as a whole).
#include "ProgramSupport.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace screen_check {

// Steps a reached screen gets to settle (its transition, a dialog's pop-in,
// entries flying in) before it is dumped.
inline constexpr int kSettle = 50;

// The environment of a walk in Russian (the longest words).
inline const std::string kRussian = "LC_ALL=ru_RU.UTF-8";

// The slack of the ink rule, in design units.
inline constexpr float kInkSlack = 1.0f;

// Whose findings a walk's are, as the known findings name it: the profile,
// with ":ru" in Russian (`env` is kRussian).
std::string whoOf(const std::string& profile, const std::string& env);

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float area() const;
    Rect meet(const Rect& o) const;
};

// A rectangle grown by `by` units on every side.
Rect grown(const Rect& r, float by);

// A map of the design screen onto itself, p -> (kx p.x + tx, ky p.y + ty):
// where a widget's motion takes what the dump caught, where a scroll view
// draws a row it squeezes.
struct Reach {
    float kx = 1, ky = 1, tx = 0, ty = 0;
    Rect apply(const Rect& r) const;
    // This map, then `outer`.
    Reach then(const Reach& outer) const;
};

Rect parseRect(const std::string& text);

bool inside(const Rect& r, const Point& p);

struct Item {
    std::string line;
    std::string cls;
    std::string name;
    size_t depth = 0;
    Rect frame;  // as dumped
    Rect screen; // on the design screen, where it is drawn
    // On the design screen before a scroll view squeezes it (its frame moved
    // by its ancestors' origins).
    Rect place;
    bool shown = false;
    bool overlay = false;
    // Below a scroll view or a carousel: moved by it, so where it lands on the
    // screen is the container's business.
    bool moved = false;
    // Below a carousel, which places its items itself: where they land is not
    // in the dump.
    bool unplaced = false;
    // Turned, or below a turned widget: where its ink lands is not in the
    // dump's frames.
    bool turned = false;
    size_t end = 0; // one past its subtree
    std::string path; // names from the screen down
    // A picture a widget draws over its own children (a scroll view's arrow):
    // the index of that widget; -1 for a widget line.
    long over = -1;
    // The ends of the motion its running animations (and its ancestors')
    // give it: from where the dump caught it to each end; none when still.
    std::vector<Reach> reaches;
    // In a scroll view: the innermost one's index (-1 for none), whether its
    // row is drawn at all (it meets the view; its widgets shown), and how
    // the view draws it (a row crossing the view's edge is squeezed into it):
    // from `place` to `screen`.
    long view = -1;
    bool inView = false;
    Reach squeeze;
};

// The widget lines of the current screen's section and of the overlay.
std::vector<Item> readItems(const std::string& dump, const std::string& screen);

bool isLabel(const Item& item);
bool takesTaps(const Item& item);
// Whether the widget draws a picture of its own.
bool drawsPicture(const Item& item);
// Whether the picture of `item`, drawn stretched over its `screen` place, has
// a pixel at least a quarter opaque under `area`; a picture that is not a
// file of the bundle counts as opaque all over.
bool pictureInkUnder(const std::string& dump, const Item& item, const Rect& area);

struct Design {
    float w = 0, h = 0;
};

Design designOf(const std::string& dump);
std::string currentOf(const std::string& dump);
// The box shown ("dialogs current=NAME"), "-" for none.
std::string shownBox(const std::string& dump);

// The ink rule: the lines of a text (its dump line's "textbox", in the
// label's own units) stand inside the label's frame with one unit of slack on
// every side, a single line as well as wrapped ones. "" when they do (or the
// line shows no text), else what is wrong.
std::string inkOutsideFrame(const std::string& line);

// The keys of the language's localisation files whose text differs from the
// key ("Dragon" is an English word and the key of the Russian "Дракон").
std::set<std::string> localisationKeys(const std::string& language);

// The checks on one dump; one text per finding ("WIDGET: what").
std::vector<std::pair<std::string, std::string>> findings(const std::string& dump, const std::string& screen,
                                                          const std::set<std::string>& keys);

// The falling-element game's board (the dump's "board" section: its tiles in
// the order they are drawn, each with its name): each name keeps to the
// smallest caption font's line, stands whole within its cell's step and
// lies on its own tile's ink or clear of every other tile's ink (no more
// than the ink slack onto it), under no tile drawn after it, clear of every
// other name. The falling piece, which grows in and moves through the board,
// is left out. One text per finding ("WIDGET: what").
std::vector<std::pair<std::string, std::string>> boardCaptionFindings(const std::string& dump);

// Findings the check knows of and leaves for now: "PROFILE SCREEN WIDGET" (a
// "*" matches any run of characters; "PROFILE:ru" for the walks in Russian
// only), the reason, and what is found (a pattern, "" for anything). Each must
// match a finding in every walk of a profile it names that shows its widget.
struct KnownFinding {
    std::string where;
    std::string why;
    std::string what;
};

// The known findings of the screens and the boxes.
extern const std::vector<KnownFinding> kKnown;

// Whether the table knows the finding of the walk of `who` (whoOf).
bool known(const std::vector<KnownFinding>& table, const std::string& who, const std::string& screen,
           const std::string& widget, const std::string& what);

// What a walk showed: each shown widget's path, with the name its known
// findings give the place (a row's screen, a box row's name or its screen).
using Shown = std::set<std::pair<std::string, std::string>>;

// Adds the shown widgets of the dump's screen (and overlay) under `place`.
void addShown(Shown& shown, const std::string& place, const std::string& dump, const std::string& screen);

// After a walk of `who` (whoOf): each known finding of the table that
// applies to it and names a widget the walk showed matched at least one
// finding, else it is stale and is to go.
void checkKnownFindingsMatched(const std::string& who, const std::vector<KnownFinding>& table, const Shown& shown);

// Whether a widget of the dump shows `holds`: "KEY=VALUE" a dump field of any
// widget line, "WIDGET:KEY=VALUE" one of the widget of that name.
bool dumpHolds(const std::string& dump, const std::string& holds);

// The layout file of a screen in the profile's "layouts.xml".
std::string layoutFileOf(const std::string& aspect, const std::string& screen);

// A row's steps, separated by ";" (empty ones left out).
std::vector<std::string> reachSteps(const std::string& reach);

// The script lines of a row's steps, separated by ";": "FILE:BUTTON" taps the
// centre of that button of the profile's layout file, "=LINE" is a script
// line as it is; each step settles for `settle` steps.
std::string stepLines(const std::string& aspect, const std::string& reach, int settle = kSettle);

} // namespace screen_check
