// The screen check: on each profile, every screen its "layouts.xml" declares,
// reached as a player reaches it (a tap on the button that leads there), is
// dumped once it has settled and checked, naming the profile, the screen and
// the widget on failure:
//   1. back: the screen's back button and the back key each return to the
//      screen it was reached from;
//   2. no raw text key shows;
//   3. nothing tappable is covered by a picture drawn above it or cut off by
//      the screen's edge;
//   4. no text runs past the screen's edge or is broken inside a word, and no
//      counter is covered;
//   5. no picture a shown widget names is missing;
//   6. the ink of a text (where its lines land) stays inside its frame, with
//      one unit of slack on every side, single lines too (the one ink rule,
//      inkOutsideFrame), and inside the box it is on; a button's caption
//      keeps a margin from the button's edges; two texts' ink never meets;
//      no widget that takes taps (a close button) lies over a text's ink,
//      and a button drawn beside a text in a box leaves its ink some room;
//   7. a shown button's centre is covered by no other widget that takes or
//      swallows taps (a tutorial arrow or its plate);
//   8. a box stands inside the screen;
//   9. in the alphabetical lists a name stands nearer its own picture than
//      the next letter's heading, and at least three rows are in sight;
//  10. a text that moves (a swaying quote, a sliding caption, a label that
//      grows) is held to the screen, its box and the still texts at each end
//      of its motion, not only where the dump caught it;
//  11. a selected tile's frame, drawn over the tile, leaves its name clear;
//      every element's name is drawn in one of its caption fonts, never
//      lower than the smallest, and inside its tile's sides;
//  12. a scroll view whose content is taller than the view scrolls, its
//      arrow stands clear of the texts in sight, and nothing in it is drawn
//      outside it;
//  13. a counter that places its picture by its number's width (the mana
//      counter's lightning and glow, a price tag's icon) has it beside the
//      number's ink.
// The menus and the game-side screens of each profile are walked in English
// and in Russian (the longest words), each walk its own test and its own
// program start, so that they run side by side; back is walked in English.
// The tables are held to "layouts.xml": a declared screen that no walk reaches
// needs its reason in kNotWalked, and a known finding that matches nothing in
// a walk of a screen it names fails that walk.
// The boxes (ScreenCheckBoxes.h) are opened in each state a player meets, in
// English and in Russian, and checked as the screens are; every layout under
// "message_box/" of both profiles is opened by a box walk or listed with the
// reason it is not. The tutorial walk (ScreenCheckTutorial.h) brings about
// every step of the first game's tutorial on both profiles, in English and in
// Russian, and holds each arrow to the screen, its plate, the target the step
// names and the tap it asks for. The late-game walk (ScreenCheckLateGame.h)
// walks the groups panes and the encyclopedia of a game the automatic player
// has played to its end, on both profiles, in English and in Russian, and
// chooses the encyclopedia's widest name.
// The main menu, the bank and the game screen of each profile are walked once
// more in a real X window (Xvfb), the program run as a player runs it, on the
// real clock, with the same checks.
// After each walk in English the tap walk (ScreenCheckTaps.h) taps every
// widget the walk found, one at a time, and wants an effect of each tap and
// something drawn on every screen and pane.
#include "ScreenCheck.h"
#include "ScreenCheckBoxes.h"
#include "ScreenCheckLateGame.h"
#include "ScreenCheckTaps.h"
#include "ScreenCheckTutorial.h"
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

// The walk of the first screens in a real X window, its known findings held
// to it.
void walkInWindow(const std::string& profile)
{
    const std::vector<Screen> screens = windowScreens(profile == "tablet");
    const std::vector<std::string> reached = walkAndCheckInWindow(profile, screens);
    checkKnownFindingsMatched(profile, kKnown, shownOf(screens, reached));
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

// The ink rule on dump lines: the lines of a text stand inside its frame with
// one unit of slack on every side, a single line as well as wrapped ones.
TEST(ScreenCheck, TheInkRuleHoldsEachLineToItsFrameWithOneUnitOfSlack)
{
    const std::string frame = "Label name=\"t\" frame=0,0,100,20 visible=1 alpha=255 font=small text=\"Word\" ";
    const struct {
        std::string fields;
        bool inside;
    } cases[] = {
        {"textw=98 textbox=1,2,98,15", true},
        {"textw=101 textbox=0,2,101,15", true},
        {"textw=102 textbox=0,2,102,15", false},   // one line's glyphs past the frame
        {"textw=50,60 textbox=0,-4,60,30", false}, // wrapped lines above and below it
        {"textw=98 textbox=1,-2,98,15", false},
        {"", true},                                // no text laid out
    };
    for (const auto& c : cases)
        EXPECT_EQ(inkOutsideFrame(frame + c.fields).empty(), c.inside) << c.fields;
}

// The checks of texts that move, of a selected tile's frame and of scroll
// views, on fixture screens (the phone's design, the sample's selection
// frame): each fixture's finding, and none for its sound twin.
TEST(ScreenCheck, MovingTextsSelectedTilesAndScrollViewsAreHeldToWhatIsDrawn)
{
    auto dump = [](const std::string& widgets) {
        return "scaler design=320x568 window=640x1136 pixel_scale=2 fit=1 offset=0,0\nswitcher state=0 current=Fix "
               "previous=- history=\nscreen Fix\n  Layout name=\"Fix\" frame=0,0,320,568 visible=1 alpha=255\n" +
               widgets;
    };
    const std::string quote = "    Label name=\"quote\" frame=4,100,300,20 visible=1 alpha=255 %s font=small "
                              "text=\"A quote\" textw=300 textbox=0,0,300,20\n";
    auto with = [&](const std::string& fields) {
        std::string line = quote;
        return line.replace(line.find("%s"), 2, fields);
    };
    const std::string tile = "    ElementImage name=\"Water\" frame=8,78,48,64 visible=1 alpha=255 element=Water "
                             "style=2 caption=%s selected=1\n";
    auto tileWith = [&](const std::string& caption) {
        std::string line = tile;
        return line.replace(line.find("%s"), 2, caption);
    };
    const std::string list = "    ScrollView name=\"list\" frame=0,200,320,100 visible=1 alpha=255 content=0,0,320,300 "
                             "scroll=%s\n      Widget name=\"row\" frame=0,80,320,40 visible=1 alpha=255\n"
                             "        Label name=\"tail\" frame=0,%s,100,20 visible=1 alpha=255 font=small "
                             "text=\"Tail\" textw=90 textbox=0,0,90,15\n";
    auto listWith = [&](const std::string& axes, const std::string& y) {
        std::string line = list;
        line.replace(line.find("%s"), 2, axes);
        return line.replace(line.find("%s"), 2, y);
    };
    const struct {
        const char* what;
        std::string widgets;
        std::string finding; // a part of it, "" for none
    } cases[] = {
        {"a quote swaying past the screen's edge", with("motion=-11,100,19,100"),
         "runs past the screen's edge at an end of its motion"},
        {"a quote swaying on the screen", with("motion=0,100,8,100"), ""},
        {"a label growing into a still text", with("scaling=1,1,1.5,1.5 pivot=150,10") +
             "    Label name=\"under\" frame=4,122,300,20 visible=1 alpha=255 font=small text=\"Under\" textw=60 "
             "textbox=0,0,60,15\n",
         "meets the ink of Fix/under"},
        {"a selected tile's name under its frame's side", tileWith("2,30,20,10"),
         "caption of Water is covered by its selection frame"},
        {"a selected tile's name clear of its frame", tileWith("13,50,24,11"), ""},
        {"a list taller than its view that does not scroll", listWith("none", "10"), "does not scroll"},
        {"a row's text outside the row, drawn outside the view", listWith("vertical", "50"),
         "is drawn outside its scroll view Fix/list"},
        {"a row crossing the view's edge, squeezed into it", listWith("vertical", "10"), ""},
    };
    for (const auto& c : cases) {
        std::string found;
        for (const auto& [widget, what] : findings(dump(c.widgets), "Fix", {}))
            found += widget + " " + what + "\n";
        if (c.finding.empty())
            EXPECT_EQ(found, "") << c.what;
        else
            EXPECT_NE(found.find(c.finding), std::string::npos) << c.what << ":\n" << found;
    }
}

// The counters' pictures on fixture screens (the phone's main menu counter
// and a price tag as the dump shows them): each misplaced picture is found,
// the counters as laid out are not.
TEST(ScreenCheck, ACountersPictureStandsBesideItsNumber)
{
    auto dump = [](const std::string& widgets) {
        return "scaler design=320x568 window=640x1136 pixel_scale=2 fit=1 offset=0,0\nswitcher state=0 current=Fix "
               "previous=- history=\nscreen Fix\n  Layout name=\"Fix\" frame=0,0,320,568 visible=1 alpha=255\n" +
               widgets;
    };
    // The mana counter with its glow and icon at x (in the counter), its number
    // right-aligned in its label.
    auto mana = [](const std::string& glowX, const std::string& iconX, const std::string& iconY) {
        return "    ManaWidget name=\"mana\" frame=100,4,136,40 visible=1 alpha=255\n"
               "      JImage name=\"glow\" frame=" + glowX + ",0,40,40 visible=1 alpha=255 image=menus/mana_glow.png\n"
               "      JImage name=\"icon\" frame=" + iconX + "," + iconY +
               ",24,24 visible=1 alpha=255 image=shop/lightning.png\n"
               "      Label name=\"value\" frame=40,8,86,24 visible=1 alpha=255 font=medium "
               "text=\"{{color=ffffffff}}500{{/color}}\" textw=30 textbox=56,3,30,18\n";
    };
    // A price tag whose text stands at x, its icon at 4.5.
    auto tag = [](const std::string& textX) {
        return "    PriceTag name=\"price_tag\" frame=0,28,48,20 visible=1 alpha=255 text=\"500\" "
               "icon=shop/lightning.png textbox=" + textX + ",0,30,20\n"
               "      JImage name=\"tag\" frame=4.5,4,15,15 visible=1 alpha=255 image=\n";
    };
    const struct {
        const char* what;
        std::string widgets;
        std::vector<std::string> findings; // a part of each, in order
    } cases[] = {
        {"the mana counter as laid out", mana("92", "74", "8"), {}},
        {"its pictures where the layout put them, not placed by the number", mana("0", "0", "8"),
         {"Fix/mana/icon: the picture of Fix/mana stands at 100,12 24x24, not beside its number",
          "Fix/mana/glow: the glow of Fix/mana is centred -91 units from its number"}},
        {"its icon beside the number but above its line", mana("92", "74", "-24"),
         {"Fix/mana/icon: the picture of Fix/mana stands at 174,-20 24x24"}},
        {"a price tag as arranged", tag("16.5"), {}},
        {"a price tag whose text stands away from its icon", tag("30"),
         {"Fix/price_tag/tag: the picture of Fix/price_tag stands at 5,32 15x15, not beside its number \"500\" "
          "(ink at 30,28 30x20): 11 units from it"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& [widget, what] : findings(dump(c.widgets), "Fix", {}))
            if (what.find("not beside its number") != std::string::npos || what.find("the glow of") == 0)
                found.push_back(widget + ": " + what);
        ASSERT_EQ(found.size(), c.findings.size()) << c.what << ":\n" << ::testing::PrintToString(found);
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].find(c.findings[i]), 0u) << c.what << ": " << found[i];
    }
}

// A text on a plate opaque under all its ink (the phone's main menu
// notification on its panel, over the logo): what the plate covers does not
// count as crossed by the text; without the plate, or on one that lets the
// picture under it show through (a glow), the logo's edge is crossed.
TEST(ScreenCheck, AnOpaquePlateHidesThePicturesUnderItsText)
{
    const std::string logo = "    JImage name=\"logo\" frame=64,94,192,96 visible=1 alpha=255 image=menus/logo.png\n";
    auto notification = [](const std::string& plate) {
        return "    NotificationWidget name=\"notification\" frame=16,150,240,36 visible=1 alpha=255 z=160\n" + plate +
               "      Label name=\"msg\" frame=40,0,188,36 visible=1 alpha=255 font=small text=\"A present: 10 hints "
               "for your discoveries!\" textw=170,73.5 textbox=0,3,170,30\n";
    };
    const struct {
        const char* what;
        std::string plate;
        bool crosses;
    } cases[] = {
        {"on the notification's panel",
         "      JImageScale9 name=\"panel\" frame=0,0,240,36 visible=1 alpha=255 image=dialogs/panel.png\n", false},
        {"without a plate", "", true},
        {"on a glow", "      JImage name=\"halo\" frame=0,0,240,36 visible=1 alpha=255 image=menus/mana_glow.png\n",
         true},
    };
    for (const auto& c : cases) {
        const std::string dump =
            "scaler design=320x568 window=640x1136 pixel_scale=2 fit=1 offset=0,0\nswitcher state=0 current=Fix "
            "previous=- history=\nscreen Fix\n  Layout name=\"Fix\" frame=0,0,320,568 visible=1 alpha=255\n" + logo +
            notification(c.plate);
        bool crosses = false;
        for (const auto& [widget, what] : findings(dump, "Fix", {}))
            crosses = crosses || (widget == "Fix/notification/msg" &&
                                  what.find("lies across the picture of Fix/logo") != std::string::npos);
        EXPECT_EQ(crosses, c.crosses) << c.what;
    }
}

// The falling-element game's board and its help frame on fixture screens
// (the tablet's design, the sample's board picture): a name or a tile over
// the board's rim, a help frame over a text, an arrow beside the tile it
// names; and none for their sound twins.
TEST(ScreenCheck, TheBoardAndItsHelpFrameAreHeldToWhatIsDrawn)
{
    auto dump = [](const std::string& board, const std::string& widgets) {
        return "scaler design=1024x768 window=1024x768 pixel_scale=1 fit=1 offset=0,0\nswitcher state=0 current=Fix "
               "previous=- history=\nboard game=zuzaverur tiles=1 step=60,60\n" + board +
               "screen Fix\n  Layout name=\"Fix\" frame=0,0,1024,768 visible=1 alpha=255\n"
               "    JImage name=\"board\" frame=320,132,380,446 visible=1 alpha=255 image=minigames/board.png\n"
               "    ElementWidget name=\"target\" frame=202,148,88,88 visible=1 alpha=255 element=Pond style=7 "
               "caption=16,114,61,26 lines=1 captionfont=element\n" + widgets;
    };
    auto tile = [](const std::string& y) {
        return "  tile element=Mud cell=6,1 screen=396," + y + ",48,48 alpha=255 caption=12.5,45,25,14 lines=1 "
               "captionfont=element\n";
    };
    auto help = [](const std::string& frame, const std::string& arrow, const std::string& tip) {
        return "  help step=startup index=2 frame=" + frame + " arrow=" + arrow + " tip=" + tip +
               " text=104,361,168,44\n";
    };
    const std::string found = "    Label name=\"found\" frame=166,424,160,24 visible=1 alpha=255 font=small "
                              "text=\"Found\" textw=47 textbox=56.5,3.5,47,17\n";
    const struct {
        const char* what;
        std::string board;
        std::string finding; // a part of it, "" for none
    } cases[] = {
        {"a bottom-row name over the board's rim", tile("522"), "the name of Mud runs 6.0 units over the frame of "
                                                                "Fix/board"},
        {"a tile over the board's rim", tile("540"), "the tile of Mud runs"},
        {"a bottom-row tile and its name on the board", tile("510"), ""},
        {"a help frame over a text", help("75,410,226,71", "274,397,24,24", "286,397"),
         "the help frame lies over \"Found\" of Fix/found"},
        {"an arrow beside the tile", help("90,293,226,71", "289,279,24,24", "301,279"),
         "the help frame's arrow points at nothing: its tip at 301,279"},
        {"an arrow under the tile's name, its frame clear of the texts",
         help("75,347,226,71", "274,334,24,24", "286,334"), ""},
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& [widget, what] : findings(dump(c.board, found), "Fix", {}))
            all += widget + " " + what + "\n";
        if (c.finding.empty())
            EXPECT_EQ(all, "") << c.what;
        else
            EXPECT_NE(all.find(c.finding), std::string::npos) << c.what << ":\n" << all;
    }
}

TEST(ScreenCheck, TabletWindow)
{
    walkInWindow("tablet");
}

TEST(ScreenCheck, PhoneWindow)
{
    walkInWindow("phone");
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

TEST(ScreenCheck, EveryMessageBoxIsOpenedOrListedWithItsReason)
{
    checkBoxCoverage("tablet");
    checkBoxCoverage("phone");
}

TEST(ScreenCheck, TabletRewardBoxes)
{
    walkRewardBoxes("tablet", "");
}

TEST(ScreenCheck, TabletRewardBoxesRussian)
{
    walkRewardBoxes("tablet", kRussian);
}

TEST(ScreenCheck, PhoneRewardBoxes)
{
    walkRewardBoxes("phone", "");
}

TEST(ScreenCheck, PhoneRewardBoxesRussian)
{
    walkRewardBoxes("phone", kRussian);
}

TEST(ScreenCheck, TabletGameBoxes)
{
    walkGameBoxes("tablet", "");
}

TEST(ScreenCheck, TabletGameBoxesRussian)
{
    walkGameBoxes("tablet", kRussian);
}

TEST(ScreenCheck, PhoneGameBoxes)
{
    walkGameBoxes("phone", "");
}

TEST(ScreenCheck, PhoneGameBoxesRussian)
{
    walkGameBoxes("phone", kRussian);
}

TEST(ScreenCheck, TabletLateGame)
{
    walkLateGame("tablet", "");
}

TEST(ScreenCheck, TabletLateGameRussian)
{
    walkLateGame("tablet", kRussian);
}

TEST(ScreenCheck, PhoneLateGame)
{
    walkLateGame("phone", "");
}

TEST(ScreenCheck, PhoneLateGameRussian)
{
    walkLateGame("phone", kRussian);
}

TEST(ScreenCheck, TabletTutorial)
{
    walkTutorial("tablet", "");
}

TEST(ScreenCheck, TabletTutorialRussian)
{
    walkTutorial("tablet", kRussian);
}

TEST(ScreenCheck, PhoneTutorial)
{
    walkTutorial("phone", "");
}

TEST(ScreenCheck, PhoneTutorialRussian)
{
    walkTutorial("phone", kRussian);
}

} // namespace screen_check
