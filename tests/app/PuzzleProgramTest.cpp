// The sample puzzle played by script in the program: the puzzle screen, a
// refused drop, an undo through the undo screen, the win box, and a restart
// that undoes the win.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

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
        const char* undo;
    };
    const Profile profiles[] = {
        {"tablet", "", "tap 512 540\nwait 60\ntap 192 356\nwait 60\ntap 704 224\nwait 60\n"
                                  "tap 512 540\nwait 5\ntap 512 540\n", "tap 960 656\n"},
        {"phone", " --profile phone", "tap 160 474\nwait 60\ntap 160 345\nwait 60\ntap 160 174\nwait 60\n"
                                               "tap 160 406\nwait 5\ntap 160 406\n", "tap 56 472\n"},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        quietBonuses(dir.file("D"));
        std::string config = TempDir::read(dir.file("D/config.txt"));
        dir.write("D/config.txt", config + "showed_intro 1\n");
        dir.write("s.txt", std::string("wait 12\n") + p.taps + "wait 80\ndump " + dir.file("a.txt") + "\n" +
                               "react puzzle_1 Earth Fire\ncmd - layout MainMenu\nwait 40\ncmd - game_layout\nwait 60\n" + p.undo + "wait 200\n" +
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
