// End to end: the direct-match game played by the script's swiping player and
// the game's keys, as a player's swipes and keyboard reach it (through the
// host's touch and key paths).
#include "MiniGameProgramFixture.h"
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TEST(ZarovudaProgram, SwipedMovesReactAndTheKeysHintAndPause)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    std::string script = "wait 12\ncmd - intro_showed\ncmd - layout Zarovuda\nwait 100\n";
    for (int i = 0; i < 60; ++i)
        script += "swipe-move\nwait 15\n";
    script += "wait 30\nkey x\nwait 2\nkey p\nwait 2\ndump " + dir.file("D/a.txt") + "\nquit\n";
    dir.write("s.txt", script);
    ProgramRun run = runProgram(dir, "--headless --profile tablet --fixed-step 20 --documents " + dir.file("D") +
                                         " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string trace = TempDir::read(dir.file("t.txt"));
    size_t reactions = 0;
    for (const std::string& line : lines(trace))
        reactions += line.rfind("event event_element_reaction zarovuda ", 0) == 0 ? 1 : 0;
    EXPECT_GE(reactions, 3u) << trace;
    const size_t hint = traceLine(trace, "sound hint");
    EXPECT_NE(hint, std::string::npos);
    const std::string game = widgetLine(TempDir::read(dir.file("D/a.txt")), "zarovuda");
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(dumpField(game, "paused"), "1") << game;

    // Off the game's screen the swiping player has nothing to play: the run
    // fails at that line.
    dir.write("off.txt", "wait 12\nswipe-move\nquit\n");
    run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("E") + " --script " + dir.file("off.txt"));
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("swipe-move: no Zarovuda on the current screen"), std::string::npos) << run.err;
}

// On the tablet the board fills most of the screen's height, and tiles coming
// in fall inside it: nothing is drawn in the band between the field's top and
// the board's frame, frame after frame while the field refills.
TEST(ZarovudaProgram, TheTabletsBoardIsLargeAndTilesFallInsideIt)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    std::string script = "wait 12\ncmd - intro_showed\ncmd - layout Zarovuda\nwait 100\ndump " + dir.file("D/a.txt") +
                         "\nswipe-move\nwait 2\nswipe-move\n";
    for (int k = 0; k < 12; ++k)
        script += "wait 4\nscreenshot " + dir.file("D/fall" + std::to_string(k) + ".png") + "\n";
    dir.write("s.txt", script + "quit\n");
    ProgramRun run = runProgram(dir, "--headless --profile tablet --fixed-step 20 --documents " + dir.file("D") +
                                         " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string dump = TempDir::read(dir.file("D/a.txt"));
    float bx = 0, by = 0, bw = 0, bh = 0, scale = 1, fx = 0, fy = 0, fw = 0, fh = 0;
    const std::string board = widgetLine(dump, "field_back");
    std::sscanf(dumpField(board, "frame").c_str(), "%f,%f,%f,%f", &bx, &by, &bw, &bh);
    std::sscanf(dumpField(board, "scale").c_str(), "%f", &scale);
    std::sscanf(dumpField(widgetLine(dump, "zarovuda"), "frame").c_str(), "%f,%f,%f,%f", &fx, &fy, &fw, &fh);
    EXPECT_GE(bh * scale, 0.75f * 768.0f) << board;
    ASSERT_LT(fy + 2.0f, by) << "no band above the board";

    for (int k = 0; k < 12; ++k) {
        PngImage shot;
        ASSERT_TRUE(shot.load(dir.file("D/fall" + std::to_string(k) + ".png")));
        const float ps = static_cast<float>(shot.width) / 1024.0f;
        auto at = [&](float x, float y) {
            return &shot.rgba[(static_cast<size_t>(y * ps) * shot.width + static_cast<size_t>(x * ps)) * 4];
        };
        // The screen's background, left of the board at the band's height.
        const unsigned char* ground = at(bx / 2, (fy + by) / 2);
        size_t drawn = 0;
        for (float y = std::max(fy, 0.0f) + 1; y < by - 1; y += 1)
            for (float x = bx; x < bx + bw * scale; x += 2) {
                const unsigned char* p = at(x, y);
                drawn += std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 30;
            }
        EXPECT_EQ(drawn, 0u) << "something is drawn above the board in shot " << k;
    }
}

// A fresh package starts a new game: the start elements Fire, Water, Earth
// and Air, and for every ordered pair of them that reacts in the sample (a
// pair both ways, and an element with itself) its results opened as a match
// opens them, the counter told each time (also when nothing was new), then
// once more without its animation as the game starts.
TEST(ZarovudaProgram, ANewGameOpensTheStartPairsResultsOneAfterAnother)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    dir.write("s.txt", "wait 12\ncmd - intro_showed\ncmd - layout Zarovuda\nwait 100\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --profile tablet --fixed-step 20 --documents " + dir.file("D") +
                                         " --trace " + dir.file("t.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> counted;
    for (const std::string& line : lines(TempDir::read(dir.file("t.txt"))))
        if (line.rfind("event e_bj_open_element ", 0) == 0)
            counted.push_back(line.substr(24));
    std::vector<std::string> expected;
    // Fire+Water, Fire+Earth, Fire+Air, Water+Fire, Water+Water, Water+Earth,
    // Earth+Fire, Earth+Water, Earth+Air, Air+Fire, Air+Earth, Air+Air.
    for (int opened : {5, 6, 7, 7, 8, 9, 9, 9, 10, 10, 10, 11})
        expected.push_back("{ \"value\" : [ " + std::to_string(opened) + ", 30 ], \"playAni\" : true }");
    expected.push_back("{ \"value\" : [ 11, 30 ], \"playAni\" : false }");
    EXPECT_EQ(counted, expected);
}

class ZarovudaMouseProgramTest : public MiniGameProgramFixture {};

// Reached with the mouse on the tablet and played through the first level;
// then resumed on the phone from the same documents.
TEST_F(ZarovudaMouseProgramTest, TheTabletPlaysTheFirstLevelAndThePhoneResumesTheNext)
{
    quietBonuses(dir_.file("D"));
    std::string script = pathIn("D", "tablet", "1024x768", "wait 12\ncmd - intro_showed\n", "item_MiniGamesMenu",
                                "play_zarovuda", "probe");
    script += "wait 61\n";
    for (int i = 0; i < 120; ++i)
        script += "swipe-move\nwait 15\n";
    script += "wait 60\ndump " + dir_.file("D/end.txt") + "\nquit\n";
    ASSERT_EQ(run("D", "tablet", script), 0) << err_;

    const std::string trace = file("D/t.txt");
    EXPECT_NE(trace.find("\nlayout Zarovuda\n"), std::string::npos);
    EXPECT_EQ(missingInOrder(trace, {"event e_start_mini_games { \"game\" : \"zarovuda\", ",
                                     "event e_bj_open_element { \"value\" : [ 11, 30 ], \"playAni\" : false }",
                                     "event e_finish_mini_games { \"game\" : \"zarovuda\", "}),
              "");
    EXPECT_EQ(missingInOrder(trace, {"event e_bj_hide_tool_bar", "event e_bj_hud_hidden", "event e_bj_show_tutorial",
                                     "event e_bj_tutorial_showed", "event e_bj_hide_tutorial",
                                     "event e_bj_tutorial_hidden"}),
              "");
    // Every step shown is hidden again before the next one shows: an
    // auto-hide step that never hides would keep the field in slow motion.
    size_t shown = 0, hidden = 0, reactions = 0, reports = 0;
    for (const std::string& line : lines(trace)) {
        if (line == "event e_bj_show_tutorial") {
            EXPECT_EQ(shown, hidden) << "a step showed over another";
            ++shown;
        }
        hidden += line == "event e_bj_tutorial_hidden" ? 1 : 0;
        reactions += line.rfind("event event_element_reaction zarovuda ", 0) == 0 ? 1 : 0;
        reports += line.rfind("event event_gamecenter_report_score { \"name\" : \"500212\", ", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(shown, 3u);
    EXPECT_EQ(hidden, shown);
    EXPECT_GE(reactions, 10u);
    EXPECT_GT(reports, 0u);

    // The run ends under the level-up box; the save holds the new level.
    const std::string end = file("D/end.txt");
    const std::string game = widgetLine(end, "zarovuda");
    ASSERT_FALSE(game.empty()) << end;
    EXPECT_EQ(dumpField(game, "mode"), "2") << game;
    EXPECT_EQ(dumpField(game, "level"), "1") << game;
    EXPECT_NE(end.find("Level complete!"), std::string::npos); // the English "LVL_UP"
    const std::string save = file("D/zarovuda_save.xml");
    EXPECT_NE(save.find("level = 1;"), std::string::npos) << save;
    EXPECT_NE(save.find("tutorial_startup = 1;"), std::string::npos) << save;

    // The phone on the same documents: the next level, no tutorial, the
    // saved score, a full field inside the narrow screen; x hints, p pauses.
    std::string phone = pathIn("D", "phone", "320x568", "wait 12\n", "minigames", "play_zarovuda", "probe");
    phone += "wait 100\ndump " + dir_.file("D/phone.txt") + "\nwait 1\nkey x\nwait 2\nkey p\nwait 2\ndump " +
             dir_.file("D/paused.txt") + "\nquit\n";
    ASSERT_EQ(run("D", "phone", phone), 0) << err_;
    const std::string again = widgetLine(file("D/phone.txt"), "zarovuda");
    ASSERT_FALSE(again.empty()) << file("D/phone.txt");
    EXPECT_EQ(dumpField(again, "mode"), "3") << again;
    EXPECT_EQ(dumpField(again, "level"), "1") << again;
    EXPECT_EQ(dumpField(again, "score"), dumpField(game, "score"));
    EXPECT_EQ(dumpField(again, "resting"), "42") << again;
    int opened = 0, needed = 0;
    ASSERT_EQ(std::sscanf(dumpField(again, "opened").c_str(), "%d/%d", &opened, &needed), 2) << again;
    EXPECT_GE(opened, 30);
    EXPECT_EQ(needed, 60);
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(dumpField(again, "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h), 4) << again;
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x + w, 320.0f);
    const std::string phoneTrace = file("D/t.txt");
    EXPECT_EQ(phoneTrace.find("tutorial"), std::string::npos) << phoneTrace;
    EXPECT_NE(traceLine(phoneTrace, "sound hint"), std::string::npos);
    EXPECT_EQ(dumpField(widgetLine(file("D/paused.txt"), "zarovuda"), "paused"), "1");
}

// A new game's first tip on both profiles: the tool bar with its Back button
// steps below the screen for the tip's panel, which stays on the screen, and
// the back key still leaves the game.
TEST_F(ZarovudaMouseProgramTest, TheBackKeyLeavesWhileTheFirstTipShows)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        const std::string docs = std::string("T") + profile;
        quietBonuses(dir_.file(docs));
        ASSERT_EQ(run(docs, profile,
                      "wait 12\ncmd - intro_showed\ncmd - layout Zarovuda\nwait 250\ndump " + dir_.file(docs + "/a.txt") +
                          "\nscreenshot " + dir_.file(std::string("zarovuda_") + profile + "_tip.png") +
                          "\nkey back\nwait 40\ndump " + dir_.file(docs + "/b.txt") + "\nquit\n"),
                  0)
            << err_;
        const std::string a = file(docs + "/a.txt");
        const std::string game = widgetLine(a, "zarovuda");
        EXPECT_EQ(dumpField(game, "tutorial"), "startup") << game;
        // The tip shows, then the back key leaves.
        EXPECT_EQ(missingInOrder(file(docs + "/t.txt"), {"event e_bj_hide_tool_bar", "event e_bj_hud_hidden",
                                                          "event e_bj_show_tutorial", "event e_bj_tutorial_showed",
                                                          "command - layout back", "layout MainMenu"}),
                  "");
        float x = 0, y = 0;
        ASSERT_TRUE(dumpCentre(a, "tutorial_panel", x, y));
        float px = 0, py = 0, pw = 0, ph = 0;
        std::sscanf(dumpField(widgetLine(a, "tutorial_panel"), "frame").c_str(), "%f,%f,%f,%f", &px, &py, &pw, &ph);
        const float height = std::string(profile) == "tablet" ? 768.0f : 568.0f;
        EXPECT_GE(y - ph / 2, 0.0f);
        EXPECT_LE(y + ph / 2, height);
        // The tool bar has stepped below the screen for the tip.
        float tx = 0, ty = 0, tw = 0, th = 0;
        std::sscanf(dumpField(widgetLine(a, "tool_bar"), "frame").c_str(), "%f,%f,%f,%f", &tx, &ty, &tw, &th);
        EXPECT_GE(ty, height) << widgetLine(a, "tool_bar");
        const std::string b = file(docs + "/b.txt");
        EXPECT_NE(b.find("current=MainMenu"), std::string::npos) << b.substr(0, 400);
    }
}
