// The screen check: on each profile, every screen its "layouts.xml" declares,
// reached as a player reaches it (a tap on the button that leads there), is
// dumped once it has settled and checked, naming the profile, the screen and
// the widget on failure:
//   1. back: the screen's back button and the back key each return to the
//      screen it was reached from;
//   2. no raw text key shows;
//   3. nothing tappable is covered by a picture drawn above it or cut off by
//      the screen's edge;
//   4. no text is wider or taller than its frame, runs past the screen's edge
//      or is broken inside a word, and no counter is covered;
//   5. no picture a shown widget names is missing;
//   6. the ink of a text (where its lines land) stays inside its frame, with
//      one unit of slack, and inside the box it is on; a button's caption
//      keeps a margin from the button's edges; two texts' ink never meets;
//      no widget that takes taps (a close button) lies over a text's ink,
//      and a button drawn beside a text in a box leaves its ink some room;
//   7. a shown button's centre is covered by no other widget that takes or
//      swallows taps (a tutorial arrow or its plate);
//   8. a box stands inside the screen;
//   9. in the alphabetical lists a name stands nearer its own picture than
//      the next letter's heading, and at least three rows are in sight.
// The menus and the game-side screens of each profile are walked in English
// and in Russian (the longest words), each walk its own test and its own
// program start, so that they run side by side; back is walked in English.
// The tables are held to "layouts.xml": a declared screen that no walk reaches
// needs its reason in kNotWalked, and a known finding that matches nothing in
// a walk of a screen it names fails that walk.
// The boxes (ScreenCheckBoxes.h) are opened in each state a player meets, in
// English and in Russian, and checked as the screens are.
// After each walk in English the tap walk (ScreenCheckTaps.h) taps every
// widget the walk found, one at a time, and wants an effect of each tap and
// something drawn on every screen and pane.
#include "ScreenCheck.h"
#include "ScreenCheckBoxes.h"
#include "ScreenCheckTaps.h"
#include "ScreenCheckWalk.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace screen_check {

// The walk of the screens in English, its known findings held to it, then
// the tap walk over the screens it reached.
void walkAndTap(const std::string& profile, const std::vector<Screen>& screens)
{
    const std::vector<std::string> reached = walkAndCheck(profile, screens, "");
    checkKnownFindingsMatched(profile, kKnown, shownOf(screens, reached));
    tapWalk(profile, screens, reached);
}

// The walk of the screens in Russian, its known findings held to it.
void walkInRussian(const std::string& profile, const std::vector<Screen>& screens)
{
    const std::vector<std::string> reached = walkAndCheck(profile, backWalkedInEnglish(screens), kRussian);
    checkKnownFindingsMatched(whoOf(profile, kRussian), kKnown, shownOf(screens, reached));
}

TEST(ScreenCheck, EveryDeclaredScreenIsWalkedOrListedWithItsReason)
{
    checkCoverage("tablet", {tabletScreens(), gameSideScreens(true)});
    checkCoverage("phone", {phoneScreens(), gameSideScreens(false)});
}

// The tap walk's judge on a fixture screen: a tap is held to what its
// button's command names, not to any change it brings, and its command to a
// handler that takes it.
TEST(ScreenCheck, TheTapWalkJudgesATapByWhatItsCommandNames)
{
    TiXmlDocument layout;
    layout.Parse("<Layout name=\"Options\">"
                 "<Widget name=\"panel\"><Button name=\"credits\"><Click cmd=\"layout\" param=\"Credits\"/></Button></Widget>"
                 "<Button name=\"about\"><Click cmd=\"change\" param=\"about\" handler=\"options_panes\"/></Button>"
                 "<Button name=\"shop\"><Click cmd=\"msg_box_buy_inapp\" handler=\"msg_box_buy_inapp\"/></Button>"
                 "<CheckButton name=\"sound\"/>"
                 "</Layout>");
    ASSERT_NE(layout.RootElement(), nullptr);
    // A dump of the screen `current` with the box `box` and the sound check.
    auto dump = [](const std::string& current, const std::string& box, const std::string& check) {
        return "switcher state=0 current=" + current + " previous=- history=\ndialogs state=0 current=" + box +
               " queued=0\nscreen " + current + "\n  Layout name=\"" + current +
               "\" frame=0,0,100,100 visible=1 alpha=255\n    CheckButton name=\"sound\" frame=0,0,10,10 visible=1 "
               "alpha=255 check=" + check + "\n";
    };
    const std::string options = dump("Options", "-", "on");
    struct Case {
        const char* what;
        const char* widget;
        std::string after;
        std::vector<std::string> trace;
        std::string wrong; // a part of the failure, "" for none
    };
    const Case cases[] = {
        {"a switch to another screen than the one named", "Options/panel/credits", dump("Achievements", "-", "on"),
         {"layout Achievements"}, "names the screen Credits, which the tap does not reach"},
        {"the screen named", "Options/panel/credits", dump("Credits", "-", "on"), {"layout Credits"}, ""},
        {"the handler's command sent", "Options/about", options, {"command options_panes change about"}, ""},
        {"a change with no command sent", "Options/about", dump("Options", "-", "off"), {},
         "its command change to options_panes was not sent"},
        {"a command no handler takes", "Options/about", dump("Options", "-", "off"),
         {"nohandler options_panes change about"}, "no handler takes its command change to options_panes"},
        {"the box up", "Options/shop", dump("Options", "msg_box_buy_inapp", "on"),
         {"command msg_box_buy_inapp msg_box_buy_inapp"}, ""},
        {"no box", "Options/shop", options, {"command msg_box_buy_inapp msg_box_buy_inapp"}, "opens a box"},
        {"a check turned", "Options/sound", dump("Options", "-", "off"), {}, ""},
        {"a check left as it was", "Options/sound", options, {"sfx"}, "check stays on"},
    };
    for (const Case& c : cases) {
        const std::string wrong = judgeByCommand(clicksIn(layout.RootElement(), c.widget), "Options", c.widget,
                                                 options, c.after, c.trace);
        if (c.wrong.empty())
            EXPECT_EQ(wrong, "") << c.what;
        else
            EXPECT_NE(wrong.find(c.wrong), std::string::npos) << c.what << ": " << wrong;
    }
}

TEST(ScreenCheck, TabletMenus)
{
    walkAndTap("tablet", tabletScreens());
}

TEST(ScreenCheck, TabletMenusRussian)
{
    walkInRussian("tablet", tabletScreens());
}

TEST(ScreenCheck, TabletGameSide)
{
    walkAndTap("tablet", gameSideScreens(true));
}

TEST(ScreenCheck, TabletGameSideRussian)
{
    walkInRussian("tablet", gameSideScreens(true));
}

TEST(ScreenCheck, TabletBoxes)
{
    walkBoxes("tablet", "");
}

TEST(ScreenCheck, TabletBoxesRussian)
{
    walkBoxes("tablet", kRussian);
}

TEST(ScreenCheck, PhoneMenus)
{
    walkAndTap("phone", phoneScreens());
}

TEST(ScreenCheck, PhoneMenusRussian)
{
    walkInRussian("phone", phoneScreens());
}

TEST(ScreenCheck, PhoneGameSide)
{
    walkAndTap("phone", gameSideScreens(false));
}

TEST(ScreenCheck, PhoneGameSideRussian)
{
    walkInRussian("phone", gameSideScreens(false));
}

TEST(ScreenCheck, PhoneBoxes)
{
    walkBoxes("phone", "");
}

TEST(ScreenCheck, PhoneBoxesRussian)
{
    walkBoxes("phone", kRussian);
}

} // namespace screen_check
