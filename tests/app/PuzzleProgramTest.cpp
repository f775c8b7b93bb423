// The sample puzzle played by script in the program: the puzzle screen, a
// refused drop, an undo through the undo screen, the win box, and a restart
// that undoes the win.
#include "ProgramSupport.h"
#include "ScreenCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string args(const TempDir& dir, const std::string& script, const std::string& trace)
{
    return "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " + dir.file(trace) + " --script " +
           dir.file(script);
}

std::string saveProperty(const std::string& save, const std::string& key)
{
    const std::string open = "<Property key=\"" + key + "\">";
    size_t at = save.find(open);
    if (at == std::string::npos)
        return "-";
    at += open.size();
    return save.substr(at, save.find('<', at) - at);
}

std::string savedCount(const std::string& save, const std::string& element)
{
    const std::string tail = "\" name=\"" + element + "\"";
    size_t at = save.find(tail);
    if (at == std::string::npos)
        return "-";
    size_t count = save.rfind("count=\"", at);
    count += 7;
    return save.substr(count, save.find('"', count) - count);
}

} // namespace

// The goal in the puzzle's status bar reads on one line in both languages and
// on both profiles: its words whole and inside its label.
TEST(PuzzleProgram, TheGoalReadsOnOneLine)
{
    struct Case {
        const char* profile;
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"phone", "ru", "Получите: Камень"}, Case{"phone", "en", "Make Stone"},
                          Case{"tablet", "ru", "Получите: Камень"}, Case{"tablet", "en", "Make Stone"}}) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.language);
        TempDir dir;
        quietBonuses(dir.file("D"));
        dir.write("s.txt", "wait 12\ncmd - play_episode puzzle_1\nwait 30\ncmd - game_layout\nwait 80\ndump " +
                               dir.file("a.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, "--profile " + std::string(c.profile) + " " + args(dir, "s.txt", "t.txt"),
                                    "LANGUAGE=" + std::string(c.language));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string dump = TempDir::read(dir.file("a.txt"));
        const std::string text = childWidgetLine(dump, "goal", "text");
        EXPECT_EQ(dumpText(text), c.text) << text;
        EXPECT_EQ(dumpField(text, "textw").find(','), std::string::npos) << "more than one line: " << text;
        EXPECT_EQ(dumpField(text, "broken"), "") << text;
        EXPECT_EQ(screen_check::inkOutsideFrame(text), "") << text;
    }
}

TEST(PuzzleProgram, PlaysUndoesAndWinsTheSamplePuzzle)
{
    TempDir dir;
    dir.write("D/.keep", "");
    dir.write("s.txt", "wait 12\ncmd - play_episode puzzle_1\nwait 30\ncmd - game_layout\nwait 40\n"
                       "dump " + dir.file("a.txt") + "\n"
                       "react puzzle_1 Water Fire\nreact puzzle_1 Water Fire\n"
                       "dump " + dir.file("b.txt") + "\n"
                       "react puzzle_1 Earth Fire\ncmd undo undo\nwait 200\n"
                       "dump " + dir.file("c.txt") + "\n"
                       "cmd cur_layout back\nwait 40\nreact puzzle_1 Earth Fire\nreact puzzle_1 Air Lava\n"
                       "cmd - layout MainMenu\nwait 40\ncmd - game_layout\nwait 60\n"
                       "dump " + dir.file("d.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_NE(a.find("screen Puzzle"), std::string::npos);
    EXPECT_NE(a.find("puzzle target=Stone progress=0/2 hint=Earth,Fire won=0"), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(a, "undo_d"), "visible"), "1");
    EXPECT_NE(TempDir::read(dir.file("b.txt")).find("hint=- won=0"), std::string::npos);
    EXPECT_NE(TempDir::read(dir.file("c.txt")).find("current=ReactionResult"), std::string::npos);

    const std::string trace = TempDir::read(dir.file("t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"react puzzle_1 Earth Fire not_ready", "message REACTION_ELEMENTS",
                                     "layout UndoLayout", "command cur_layout stage_2", "command cur_layout end",
                                     "message REACTION_RESULT", "layout ReactionResult",
                                     "react puzzle_1 Air Lava made Stone"}),
              "");
    EXPECT_NE(trace.find("event event_game_complete"), std::string::npos);
    EXPECT_NE(trace.find("message k_puz_help_target_ele Stone"), std::string::npos);

    const std::string d = TempDir::read(dir.file("d.txt"));
    EXPECT_NE(d.find("won=1"), std::string::npos);
    EXPECT_NE(d.find("current=msg_box_puzzle_win"), std::string::npos);
    EXPECT_NE(d.find("text=\"You made the Stone!\""), std::string::npos);
    EXPECT_EQ(dumpField(childWidgetLine(d, "icon", "img"), "image"), "/puzzles/puzzle_1_win.png");

    std::string save = TempDir::read(dir.file("D/puzzle_1_save.xml"));
    EXPECT_NE(save.find("<Save completed=\"1\""), std::string::npos);
    EXPECT_EQ(saveProperty(save, "gameWin"), "1");
    EXPECT_EQ(saveProperty(save, "showWinDlg"), "1");
    EXPECT_EQ(saveProperty(save, "deadEndProgress"), "-1");

    // A restart, then both winning reactions undone: the win is taken back and a
    // used-up start element comes back with one unit.
    dir.write("r.txt", "wait 12\ncmd - play_episode puzzle_1\nwait 40\ncmd undo undo\nwait 200\n"
                       "cmd cur_layout back\nwait 40\ncmd undo undo\nwait 200\n"
                       "dump " + dir.file("e.txt") + "\nquit\n");
    run = runProgram(dir, args(dir, "r.txt", "t2.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(TempDir::read(dir.file("e.txt")).find("dialogs state=0 current=- queued=0"), std::string::npos);
    save = TempDir::read(dir.file("D/puzzle_1_save.xml"));
    EXPECT_NE(save.find("<Save completed=\"0\""), std::string::npos);
    EXPECT_EQ(savedCount(save, "Fire"), "1");
    EXPECT_EQ(savedCount(save, "Earth"), "2");
    EXPECT_EQ(savedCount(save, "Air"), "2");
    EXPECT_EQ(savedCount(save, "Lava"), "-");
    EXPECT_EQ(savedCount(save, "Stone"), "-");
    EXPECT_EQ(saveProperty(save, "showWinDlg"), "0");
}

// The way in as a player takes it, on both profiles: Play on the main menu,
// Puzzles, First Stone (its introduction, Continue); one reaction, the undo button, then the win.
TEST(PuzzleProgram, TheWayInByTapsOnBothProfiles)
{
    struct Profile {
        const char* name;
        const char* option;
        const char* taps;
        const char* aspect;
    };
    const Profile profiles[] = {
        {"tablet", "", "tap 512 540\nwait 60\ntap 192 356\nwait 60\ntap 704 224\nwait 60\n"
                                  "tap 512 540\nwait 5\ntap 512 540\n", "1024x768"},
        {"phone", " --profile phone", "tap 160 474\nwait 60\ntap 160 345\nwait 60\ntap 160 174\nwait 60\n"
                                               "tap 160 406\nwait 5\ntap 160 406\n", "320x568"},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        quietBonuses(dir.file("D"));
        std::string config = TempDir::read(dir.file("D/config.txt"));
        dir.write("D/config.txt", config + "showed_intro 1\n");
        dir.write("s.txt", std::string("wait 12\n") + p.taps + "wait 80\ndump " + dir.file("a.txt") + "\n" +
                               "react puzzle_1 Earth Fire\ncmd - layout MainMenu\nwait 40\ncmd - game_layout\nwait 60\ntap " +
                               at(layoutCentre(p.aspect, "puzzle.xml", "undo")) + "\nwait 200\n" +
                               "dump " + dir.file("b.txt") + "\ncmd cur_layout back\nwait 40\n" +
                               "react puzzle_1 Earth Fire\nreact puzzle_1 Air Lava\ncmd - layout MainMenu\nwait 40\n"
                               "cmd - game_layout\nwait 60\ndump " + dir.file("c.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt") + p.option);
        ASSERT_EQ(run.code, 0) << run.err;

        const std::string a = TempDir::read(dir.file("a.txt"));
        EXPECT_NE(a.find("history=MainMenu,PlayMenu"), std::string::npos) << a.substr(0, 400);
        EXPECT_NE(a.find("current=Puzzle "), std::string::npos);
        EXPECT_NE(a.find("puzzle target=Stone progress=0/2"), std::string::npos);
        // The goal, not the element counters, in the status bar.
        EXPECT_EQ(dumpField(widgetLine(a, "goal"), "visible"), "1");
        EXPECT_EQ(a.find("StatusBarElements"), std::string::npos);

        const std::string trace = TempDir::read(dir.file("t.txt"));
        EXPECT_EQ(missingInOrder(trace, {"react puzzle_1 Earth Fire made Lava", "message REACTION_ELEMENTS",
                                         "layout UndoLayout", "layout ReactionResult",
                                         "react puzzle_1 Air Lava made Stone"}),
                  "");
        EXPECT_NE(TempDir::read(dir.file("b.txt")).find("current=ReactionResult"), std::string::npos);
        const std::string c = TempDir::read(dir.file("c.txt"));
        EXPECT_NE(c.find("won=1"), std::string::npos);
        EXPECT_NE(c.find("current=msg_box_puzzle_win"), std::string::npos);
    }
}

// The way back passes over the screens a reaction goes through and over the
// teasers. The puzzle won on the tablet as a player wins it (both reactions by
// the hint pair, each result left by its back button, the win box's button):
// "Next" leads to the play menu the puzzle was chosen in and back from there
// to the main menu. On the phone's first play, back from the game leads to the
// main menu, not to the introduction again.
TEST(PuzzleProgram, TheWayBackPassesOverReactionsAndTeasers)
{
    const std::string tablet = "1024x768";
    const std::string resultBack = at(layoutCentre(tablet, "reaction_result.xml", "back"));
    std::string script = "wait 12\ntap 512 540\nwait 60\ntap 192 356\nwait 60\ntap 704 224\nwait 60\n"
                         "tap 512 540\nwait 5\ntap 512 540\nwait 80\n";
    for (int reaction = 0; reaction < 2; ++reaction)
        script += "cmd layout_groups initialize\nwait 300\ntap " + resultBack + "\nwait 100\n";
    TempDir dir;
    quietBonuses(dir.file("D"));
    dir.write("D/config.txt", TempDir::read(dir.file("D/config.txt")) + "showed_intro 1\n");
    dir.write("s.txt", script + "dump " + dir.file("won.txt") + "\ntap " +
                           at(layoutCentre(tablet, "message_box/msg_box_puzzle_win.xml", "middle")) + "\nwait 60\ntap " +
                           at(layoutCentre(tablet, "puzzle.xml", "next_episode")) + "\nwait 100\ndump " +
                           dir.file("next.txt") + "\nkey back\nwait 100\ndump " + dir.file("back.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    EXPECT_EQ(missingInOrder(trace, {"layout Teaser", "layout Puzzle", "layout Reaction", "layout ReactionResult",
                                     "layout Puzzle", "layout Reaction", "layout ReactionResult", "layout Puzzle",
                                     "layout PlayMenu", "layout MainMenu"}),
              "");
    const std::string won = TempDir::read(dir.file("won.txt"));
    EXPECT_NE(won.find("won=1"), std::string::npos);
    EXPECT_NE(won.find(" current=Puzzle previous=- history=MainMenu,PlayMenu,Puzzle "), std::string::npos)
        << won.substr(0, 400);
    EXPECT_NE(TempDir::read(dir.file("next.txt")).find(" current=PlayMenu previous=- history=MainMenu,PlayMenu "),
              std::string::npos);
    EXPECT_NE(TempDir::read(dir.file("back.txt")).find(" current=MainMenu previous=- history=MainMenu "),
              std::string::npos);

    // The phone's first play: Play, the introduction's three stages, the game.
    TempDir first;
    quietBonuses(first.file("D"));
    first.write("s.txt", "wait 12\ntap 160 474\nwait 60\ntap 160 406\nwait 5\ntap 160 406\nwait 5\ntap 160 406\n"
                         "wait 80\ndump " + first.file("game.txt") + "\ncmd - layout back\nwait 80\ndump " +
                         first.file("back.txt") + "\nquit\n");
    run = runProgram(first, args(first, "s.txt", "t.txt") + " --profile phone");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(TempDir::read(first.file("t.txt")).find("\nlayout Teaser\n"), std::string::npos);
    EXPECT_NE(TempDir::read(first.file("game.txt")).find(" current=Groups previous=- history=MainMenu,Groups "),
              std::string::npos);
    EXPECT_NE(TempDir::read(first.file("back.txt")).find(" current=MainMenu "), std::string::npos);
}

// An undo on both editions: the result screen shows the element it is titled
// with, its own quote; the undo count shows 1 and nothing is spent where
// undos are unlimited, and the free-to-play edition spends one of its ten.
TEST(PuzzleProgram, AnUndoShowsOneElementAndSpendsWhereUndosCount)
{
    struct Edition {
        const char* name;
        bool f2p;
        const char* before;
        const char* after;
    };
    for (const Edition& e : {Edition{"paid", false, "1", "1"}, Edition{"f2p", true, "10", "9"}}) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        quietBonuses(dir.file("D"));
        const std::string bundle = e.f2p ? f2pBundle(dir) : std::string();
        ASSERT_TRUE(!e.f2p || !bundle.empty());
        dir.write("s.txt", "wait 12\ncmd - play_episode puzzle_1\nwait 30\ncmd - game_layout\nwait 40\n"
                           "react puzzle_1 Earth Fire\ncmd - layout MainMenu\nwait 40\ncmd - game_layout\nwait 60\n"
                           "dump " + dir.file("a.txt") + "\ncmd undo undo\nwait 200\ndump " + dir.file("b.txt") +
                           "\nscreenshot " + dir.file("undone.png") + "\ncmd cur_layout back\nwait 40\ndump " +
                           dir.file("c.txt") + "\nquit\n");
        ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt") + (e.f2p ? " --bundle " + bundle : std::string()));
        ASSERT_EQ(run.code, 0) << run.err;

        const std::string a = TempDir::read(dir.file("a.txt"));
        const std::string b = TempDir::read(dir.file("b.txt"));
        const std::string c = TempDir::read(dir.file("c.txt"));
        EXPECT_EQ(dumpField(widgetLine(a, "undo_panel"), "count"), e.before) << widgetLine(a, "undo_panel");
        EXPECT_EQ(dumpText(childWidgetLine(a, "undo", "count")), e.before);
        EXPECT_NE(b.find("current=ReactionResult"), std::string::npos);
        EXPECT_EQ(dumpText(widgetLine(b, "title_element")), "Earth");
        EXPECT_EQ(dumpText(widgetLine(b, "quote_text")), "The earth has music for those who listen.")
            << widgetLine(b, "quote_text");
        EXPECT_EQ(dumpField(widgetLine(c, "undo_panel"), "count"), e.after) << widgetLine(c, "undo_panel");
        EXPECT_EQ(dumpText(childWidgetLine(c, "undo_d", "count")), e.after);
        const std::string config = TempDir::read(dir.file("D/config.txt"));
        EXPECT_EQ(configValue(config, "initgame_params_undo"), e.f2p ? "9" : "");
    }
}

// A kill at the moments a new player meets first: right after the first
// reaction of the tutorial, after the planet's first visit, right after a
// puzzle undo. The next start reads the saves and keeps what the screen had
// already shown.
namespace {

struct KillCase {
    const char* name;
    const char* profile;
    // Runs until killed a moment after the trace holds `killAfter`.
    const char* script;
    const char* killAfter;
    // The next start, and what its documents and trace must then hold.
    const char* nextScript;
    const char* file;
    std::vector<std::string> inFile;
    std::vector<std::string> notInFile;
    std::vector<std::string> inTrace;
    std::vector<std::string> notInTrace;
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.name;
}

class KillDuringFirstPlay : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillDuringFirstPlay, TheNextStartKeepsWhatWasShown)
{
    const KillCase& c = GetParam();
    TempDir dir;
    const std::string d = dir.file("D");
    quietBonuses(d);
    dir.write("s1.txt", std::string(c.script) + "wait 100000\n");
    const std::string args =
        "--headless --profile " + std::string(c.profile) + " --fixed-step 20 --documents " + d + " --script ";
    const pid_t first = startProgram(dir, args + dir.file("s1.txt") + " --trace " + d + "/t1.txt");
    ASSERT_GT(first, 0);
    const bool reached =
        waitFor([&] { return TempDir::read(d + "/t1.txt").find(c.killAfter) != std::string::npos; }, 180);
    // Frames on, so that the screen has shown it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    killProgram(first);
    ASSERT_TRUE(reached) << TempDir::read(d + "/t1.txt") << TempDir::read(dir.file("stderr.txt"));

    dir.write("s2.txt", std::string(c.nextScript) + "quit\n");
    ProgramRun next = runProgram(dir, args + dir.file("s2.txt") + " --trace " + d + "/t2.txt");
    ASSERT_EQ(next.code, 0) << next.err;
    const std::string saved = TempDir::read(d + "/" + c.file);
    for (const std::string& want : c.inFile)
        EXPECT_NE(saved.find(want), std::string::npos) << want << "\n" << saved;
    for (const std::string& gone : c.notInFile)
        EXPECT_EQ(saved.find(gone), std::string::npos) << gone << "\n" << saved;
    const std::string trace = TempDir::read(d + "/t2.txt");
    EXPECT_EQ(missingInOrder(trace, c.inTrace), "") << trace;
    for (const std::string& gone : c.notInTrace)
        EXPECT_EQ(trace.find(gone), std::string::npos) << gone;
    EXPECT_EQ(next.err.find("parse"), std::string::npos) << next.err;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KillDuringFirstPlay,
    ::testing::Values(
        // The tutorial's first reaction: its note shows where Lava went.
        KillCase{"tutorial", "phone",
                 "wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\n"
                 "react main_game_1 Earth Fire\n",
                 "tutorial arrow arrow_group_expand TUTORIAL_NOTE_NEW_ELEMENT",
                 "wait 12\ncmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 40\n",
                 "main_game_1_save.xml",
                 {"name=\"Lava\""},
                 {},
                 {"layout Groups"},
                 {"TUTORIAL_TAP_GROUP_TO_EXPAND"}},
        // The planet's first visit: its intro has ended and the arrow to the
        // elements has shown; the next visit does not play the intro again.
        KillCase{"planet", "tablet", "wait 12\ncmd - layout Planet crossfade\n",
                 "event e_stop_twist_planet",
                 "wait 12\ncmd - layout Planet crossfade\nwait 60\n",
                 "tutorials_save.xml",
                 {"id=\"tut_planet_1\" complete=\"1\"", "id=\"tut_planet_2\" complete=\"1\""},
                 {},
                 {"event e_planet_show { \"cmd\" : \"play\" }", "layout Planet"},
                 {"e_planet_show_intro"}},
        // A puzzle undo: the result screen has shown Earth and Fire back.
        KillCase{"undo", "tablet",
                 "wait 12\ncmd - play_episode puzzle_1\nwait 30\ncmd - game_layout\nwait 40\n"
                 "react puzzle_1 Earth Fire\ncmd undo undo\n",
                 "layout ReactionResult",
                 "wait 12\ncmd - play_episode puzzle_1\nwait 40\n",
                 "puzzle_1_save.xml",
                 {"<Save completed=\"0\""},
                 {"\" name=\"Lava\""},
                 {"layout Puzzle"},
                 {}}));

} // namespace

// The phone's element panes stand their cells in a column and hang each name
// under its picture: with both panes of the puzzle open (two units of each
// start element), every caption stays clear of every other cell.
namespace {

struct PaneCell {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    // The caption's lines on the screen; w = 0 when the cell shows none.
    float cx = 0, cy = 0, cw = 0, ch = 0;
};

std::vector<PaneCell> paneCells(const std::string& dump)
{
    std::vector<PaneCell> cells;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("    element name=", 0) != 0)
            continue;
        PaneCell cell;
        cell.name = dumpField(line, "name");
        std::sscanf(dumpField(line, "screen").c_str(), "%f,%f,%f,%f", &cell.x, &cell.y, &cell.w, &cell.h);
        if (std::sscanf(dumpField(line, "caption").c_str(), "%f,%f,%f,%f", &cell.cx, &cell.cy, &cell.cw, &cell.ch) ==
            4) {
            cell.cx += cell.x;
            cell.cy += cell.y;
        }
        cells.push_back(cell);
    }
    return cells;
}

Point iconCentre(const std::string& dump, const std::string& group)
{
    float x = 0, y = 0, w = 0, h = 0;
    for (const std::string& line : lines(dump))
        if (line.rfind("  icon group=" + group + " ", 0) == 0)
            std::sscanf(dumpField(line, "screen").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    EXPECT_GT(w, 0.0f) << group << "\n" << dump;
    return Point{x + w / 2, y + h / 2};
}

} // namespace

TEST(PuzzleProgram, PhonePaneCaptionsAreNotCoveredByTheNextCell)
{
    TempDir dir;
    const std::string start = "wait 12\ncmd - play_episode puzzle_1\nwait 30\ncmd - game_layout\nwait 60\n";
    auto play = [&](const std::string& steps, const std::string& dump) {
        std::filesystem::remove_all(dir.file("D"));
        quietBonuses(dir.file("D"));
        dir.write("s.txt", start + steps + "dump " + dir.file(dump) + "\nscreenshot " + dir.file(dump + ".png") +
                               "\nquit\n");
        ProgramRun run = runProgram(dir, args(dir, "s.txt", "t.txt") + " --profile phone");
        EXPECT_EQ(run.code, 0) << run.err;
        return TempDir::read(dir.file(dump));
    };
    // Runs repeat exactly: each taps where the last one's dump shows the icon.
    const std::string grid = play("", "grid.txt");
    const std::string fire = "tap " + at(iconCentre(grid, "Fire")) + "\nwait 30\n";
    const std::string one = play(fire, "one.txt");
    const std::string both = play(fire + "tap " + at(iconCentre(one, "Water")) + "\nwait 30\n", "both.txt");

    const std::vector<PaneCell> cells = paneCells(both);
    ASSERT_EQ(cells.size(), 4u) << both;
    for (const PaneCell& cell : cells) {
        SCOPED_TRACE(cell.name + " at " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        ASSERT_GT(cell.cw, 0.0f) << "no caption";
        for (const PaneCell& other : cells) {
            if (&other == &cell)
                continue;
            const bool apart = cell.cx + cell.cw <= other.x || other.x + other.w <= cell.cx ||
                               cell.cy + cell.ch <= other.y || other.y + other.h <= cell.cy;
            EXPECT_TRUE(apart) << "covered by " << other.name << " at " << other.x << "," << other.y;
        }
    }
}
