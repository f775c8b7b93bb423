// End to end: the falling-element mini-game reached from the main menu with
// the mouse on the tablet and played until a box ends the run, then resumed
// on the phone from the same documents. Fixed-step runs repeat exactly, so
// places read from one run's dump serve the next run.
#include "MiniGameProgramFixture.h"
#include "ProgramSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

// The frame of the "ZuzavErur" widget of the sample screen.
Box gameFrame(const std::string& aspect)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/aspect/" + aspect + "/zuzaverur.xml";
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    Box box;
    const TiXmlElement* game =
        document.RootElement() != nullptr ? document.RootElement()->FirstChildElement("ZuzavErur") : nullptr;
    if (game == nullptr) {
        ADD_FAILURE() << "no ZuzavErur in " << path;
        return box;
    }
    double x = 0, y = 0, w = 0, h = 0;
    game->Attribute("x", &x);
    game->Attribute("y", &y);
    game->Attribute("width", &w);
    game->Attribute("height", &h);
    return Box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

class ZuzavErurProgramTest : public MiniGameProgramFixture {};

TEST_F(ZuzavErurProgramTest, MousePlayOnTheTabletEndsUnderABoxAndThePhoneResumesIt)
{
    // The daily bonus box would greet the second run over the main menu.
    quietBonuses(dir_.file("D"));
    std::string script = pathIn("D", "tablet", "1024x768", "wait 12\ncmd - intro_showed\n", "item_MiniGamesMenu",
                                "play_zuzaverur", "probe");
    const Box board = gameFrame("1024x768");
    // Taps and drops in the board's left part, above where a centred box comes.
    const int x = static_cast<int>(board.x + board.w / 5);
    const int y = static_cast<int>(board.y + 40);
    script += "wait 1\n";
    for (int i = 0; i < 3; ++i)
        script += "tap " + std::to_string(x) + " " + std::to_string(y + 100) + "\nwait 5\n";
    for (int i = 0; i < 120; ++i)
        script += "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nmove " + std::to_string(x) + " " +
                  std::to_string(y + 60) + "\nwait 1\nup " + std::to_string(x) + " " + std::to_string(y + 60) +
                  "\nwait 8\n";
    script += "wait 40\ndump " + dir_.file("D/end.txt") + "\nquit\n";
    ASSERT_EQ(run("D", "tablet", script), 0) << err_;

    const std::string trace = file("D/t.txt");
    // The game announces itself while the screen is being switched to, before its first slot event.
    EXPECT_NE(trace.find("\nlayout ZuzavErur"), std::string::npos);
    EXPECT_EQ(missingInOrder(trace, {"event e_start_mini_games { \"game\" : \"zuzaverur\", ", "event e_mt_slot_0"}),
              "");
    EXPECT_NE(trace.find("event e_mt_open_element { \"value\" : [ 4, 10 ], \"playAni\" : false }"), std::string::npos);
    size_t clicks = 0;
    for (const std::string& line : lines(trace))
        clicks += line == "sound element_click" ? 1 : 0;
    EXPECT_GT(clicks, 10u);
    const std::string end = file("D/end.txt");
    const std::string game = widgetLine(end, "zuzaverur");
    ASSERT_FALSE(game.empty());
    const std::string dialog = dumpField(game, "dialog");
    const std::string save = file("D/zuzaverur_save.xml");
    if (dialog == "levelup") {
        EXPECT_NE(end.find("Level complete!"), std::string::npos); // the English "LVL_UP"
        EXPECT_NE(save.find("level = 2;"), std::string::npos);
    } else {
        EXPECT_EQ(dialog, "end") << game;
        size_t reports = 0;
        for (const std::string& line : lines(trace))
            reports += line.rfind("event event_gamecenter_report_score { \"name\" : \"500202\", ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(reports, 1u);
    }

    // The phone on the same documents: the saved game comes back as it was
    // left (the save at quit keeps it), fits the narrow screen, and its score
    // reaches the mini-games menu.
    std::string phone = pathIn("D", "phone", "320x568", "wait 12\n", "minigames", "play_zuzaverur", "probe");
    phone += "wait 40\ndump " + dir_.file("D/phone.txt") + "\nwait 1\nkey back\nwait 40\ndump " +
             dir_.file("D/menu.txt") + "\nquit\n";
    ASSERT_EQ(run("D", "phone", phone), 0) << err_;
    const std::string again = widgetLine(file("D/phone.txt"), "zuzaverur");
    ASSERT_FALSE(again.empty()) << file("D/phone.txt");
    EXPECT_EQ(dumpField(again, "tutorial"), "0");
    for (const char* field : {"level", "found", "score"})
        EXPECT_EQ(dumpField(again, field), dumpField(game, field)) << field;
    Box frame;
    ASSERT_EQ(std::sscanf(dumpField(again, "frame").c_str(), "%f,%f,%f,%f", &frame.x, &frame.y, &frame.w, &frame.h), 4)
        << again;
    EXPECT_GE(frame.x, 0.0f);
    EXPECT_LE(frame.x + frame.w, 320.0f);
    const std::string menu = file("D/menu.txt");
    EXPECT_NE(menu.find("current=MiniGamesMenu"), std::string::npos) << menu;
    EXPECT_EQ(dumpText(widgetLine(menu, "mt_score_value")), dumpField(game, "score"));
}

} // namespace
