// End to end: the falling-element mini-game reached from the main menu with
// the mouse on the tablet and played until a box ends the run, then resumed
// on the phone from the same documents. Fixed-step runs repeat exactly, so
// places read from one run's dump serve the next run.
#include "MiniGameProgramFixture.h"
#include "ProgramSupport.h"
#include "ScreenCheck.h"
#include "platform/host/PngImage.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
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

// The pink of the help frame's arrows, counted in a box of the screenshot
// (design units, `scale` pixels each).
size_t pinkIn(const PngImage& shot, float scale, int x0, int y0, int x1, int y1)
{
    x0 = static_cast<int>(static_cast<float>(x0) * scale);
    y0 = static_cast<int>(static_cast<float>(y0) * scale);
    x1 = static_cast<int>(static_cast<float>(x1) * scale);
    y1 = static_cast<int>(static_cast<float>(y1) * scale);
    size_t count = 0;
    for (int y = std::max(0, y0); y < std::min<int>(y1, static_cast<int>(shot.height)); ++y) {
        for (int x = std::max(0, x0); x < std::min<int>(x1, static_cast<int>(shot.width)); ++x) {
            const size_t at = (static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4;
            count += std::abs(shot.rgba[at] - 255) <= 24 && std::abs(shot.rgba[at + 1] - 64) <= 24 &&
                     std::abs(shot.rgba[at + 2] - 200) <= 24;
        }
    }
    return count;
}

// The help frame's paper (250, 236, 200) in the two outer columns of pixels
// on each side.
size_t paperAtEdges(const PngImage& shot)
{
    size_t count = 0;
    for (size_t y = 0; y < shot.height; ++y) {
        for (const size_t x : {size_t{0}, size_t{1}, size_t{shot.width} - 2, size_t{shot.width} - 1}) {
            const size_t at = (y * shot.width + x) * 4;
            count += std::abs(shot.rgba[at] - 250) <= 12 && std::abs(shot.rgba[at + 1] - 236) <= 12 &&
                     std::abs(shot.rgba[at + 2] - 200) <= 12;
        }
    }
    return count;
}

Box dumpBox(const std::string& dump, const std::string& name)
{
    Box box;
    float x = 0, y = 0;
    EXPECT_TRUE(dumpCentre(dump, name, x, y)) << name;
    std::sscanf(dumpField(widgetLine(dump, name), "frame").c_str(), "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h);
    box.x = x - box.w / 2;
    box.y = y - box.h / 2;
    return box;
}

// The first help frame of a new game points up at the queue from under it,
// the second at the bonus target; the queue's slots leave room for their
// captions. Taps while a frame shows only move the help on: nothing falls or
// swaps until the third is gone.
TEST_F(ZuzavErurProgramTest, TheHelpFramesPointAtWhatTheyNameAndHoldTheField)
{
    for (const char* profile : {"tablet", "phone"}) {
        SCOPED_TRACE(profile);
        const std::string docs = std::string("H") + profile;
        quietBonuses(dir_.file(docs));
        const std::string shot = dir_.file(std::string("zuzaverur_") + profile + "_tip_1.png");
        const std::string shot2 = dir_.file(std::string("zuzaverur_") + profile + "_tip_2.png");
        const std::string shot3 = dir_.file(std::string("zuzaverur_") + profile + "_tip_3.png");
        const Box board = gameFrame(std::string(profile) == "tablet" ? "1024x768" : "320x568");
        const std::string tap = "tap " + std::to_string(static_cast<int>(board.x + board.w / 2)) + " " +
                                std::to_string(static_cast<int>(board.y + board.h / 2)) + "\nwait 5\n";
        ASSERT_EQ(run(docs, profile,
                      "wait 12\ncmd - intro_showed\ncmd - layout ZuzavErur\nwait 40\ndump " + dir_.file(docs + "/a.txt") +
                          "\nscreenshot " + shot + "\n" + tap + "dump " + dir_.file(docs + "/b.txt") + "\nscreenshot " +
                          shot2 + "\n" + tap + "screenshot " + shot3 + "\n" + tap + "wait 40\ndump " +
                          dir_.file(docs + "/c.txt") + "\nquit\n"),
                  0)
            << err_;
        const std::string a = file(docs + "/a.txt");
        const std::string first = widgetLine(a, "zuzaverur");
        EXPECT_EQ(dumpField(first, "tutorial"), "1") << first;

        // Each anchor stands under the middle of what its frame names, below
        // its caption, and the frame's arrow is drawn there.
        PngImage tip1, tip2, tip3;
        ASSERT_TRUE(tip1.load(shot));
        ASSERT_TRUE(tip2.load(shot2));
        ASSERT_TRUE(tip3.load(shot3));
        const float scale = static_cast<float>(tip1.width) / (std::string(profile) == "tablet" ? 1024.0f : 320.0f);
        const Box slot0 = dumpBox(a, "e_mt_slot_0");
        const Box bonus = dumpBox(a, "e_mt_bonus_ele");
        const std::string lastSlot = std::string(profile) == "tablet" ? "e_mt_slot_2" : "e_mt_slot_0";
        const Box queueEnd = dumpBox(a, lastSlot);
        float x = 0, y = 0;
        ASSERT_TRUE(dumpCentre(a, "MT_TUT_01", x, y));
        EXPECT_TRUE(x > slot0.x && x < slot0.x + slot0.w) << x;
        EXPECT_GT(y, queueEnd.y + queueEnd.h);
        EXPECT_LT(y, queueEnd.y + queueEnd.h + 40);
        EXPECT_GT(pinkIn(tip1, scale, static_cast<int>(x) - 16, static_cast<int>(y), static_cast<int>(x) + 16,
                         static_cast<int>(y) + 30),
                  20u);
        // The target's longest name takes three lines under its tile on the
        // tablet.
        const float nameRoom = std::string(profile) == "tablet" ? 80.0f : 40.0f;
        ASSERT_TRUE(dumpCentre(a, "MT_TUT_02", x, y));
        EXPECT_TRUE(x > bonus.x && x < bonus.x + bonus.w) << x;
        EXPECT_GT(y, bonus.y + bonus.h);
        EXPECT_LT(y, bonus.y + bonus.h + nameRoom);
        EXPECT_GT(pinkIn(tip2, scale, static_cast<int>(x) - 16, static_cast<int>(y), static_cast<int>(x) + 16,
                         static_cast<int>(y) + 30),
                  20u);
        // Every frame lies whole on the screen: none of its paper at the
        // screen's left or right edge.
        for (const PngImage* tip : {&tip1, &tip2, &tip3}) {
            EXPECT_EQ(paperAtEdges(*tip), 0u);
        }
        // The queue's slots stand apart by a caption's height at least.
        const Box slot1 = dumpBox(a, "e_mt_slot_1");
        if (slot1.y > slot0.y) {
            EXPECT_GE(slot1.y - (slot0.y + slot0.h), 20.0f);
        } else {
            EXPECT_GE(slot1.x - (slot0.x + slot0.w), 0.0f);
        }

        // The first tap in the field only moved the help on: nothing swapped
        // or landed; the third ended it.
        const std::string b = widgetLine(file(docs + "/b.txt"), "zuzaverur");
        EXPECT_EQ(dumpField(b, "tutorial"), "1") << b;
        for (const char* field : {"piece", "queue", "cells", "score"})
            EXPECT_EQ(dumpField(b, field), dumpField(first, field)) << field;
        const std::string c = widgetLine(file(docs + "/c.txt"), "zuzaverur");
        EXPECT_EQ(dumpField(c, "tutorial"), "0") << c;
        EXPECT_EQ(dumpField(c, "queue"), dumpField(first, "queue")) << c;
    }
}

// Tiles dropped into the phone's board stack up; the name under each tile
// stays in sight: the band under the upper tile's picture, with its name
// (light caption pixels), lies over the lower tile's top.
TEST_F(ZuzavErurProgramTest, StackedTilesKeepTheNamesOfTheTilesAboveInSight)
{
    stepMs_ = 20;
    quietBonuses(dir_.file("S"));
    const Box game = gameFrame("320x568");
    const int x = static_cast<int>(game.x + game.w / 10);
    const int y = static_cast<int>(game.y + 40);
    std::string script = "wait 12\ncmd - intro_showed\ncmd - layout ZuzavErur\nwait 60\n";
    for (int i = 0; i < 3; ++i)
        script += "tap " + std::to_string(static_cast<int>(game.x + game.w / 5)) + " " +
                  std::to_string(static_cast<int>(game.y) + 140) + "\nwait 5\n";
    for (int i = 0; i < 10; ++i)
        script += "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nmove " + std::to_string(x) + " " +
                  std::to_string(y + 60) + "\nwait 1\nup " + std::to_string(x) + " " + std::to_string(y + 60) +
                  "\nwait 60\n";
    const std::string shotFile = dir_.file("S/stack.png");
    ASSERT_EQ(run("S", "phone", script + "screenshot " + shotFile + "\nquit\n"), 0) << err_;
    PngImage shot;
    ASSERT_TRUE(shot.load(shotFile));
    const float scale = static_cast<float>(shot.width) / 320.0f;
    auto pixel = [&](float px, float py) {
        const size_t at = (static_cast<size_t>(py * scale) * shot.width + static_cast<size_t>(px * scale)) * 4;
        return &shot.rgba[at];
    };
    // The board's cells: the game's origin (-2, 42) in its frame, cells of
    // "cell_size" 56 stepped by 44; a tile of 48 x 64 is centred on its cell,
    // its name in its lower 15 units.
    const float pitch = 44.0f, cell = 56.0f;
    auto centre = [&](int column, int row) {
        return Point{game.x - 2.0f + pitch * static_cast<float>(column) + cell / 2,
                     game.y + 42.0f + pitch * static_cast<float>(row) + cell / 2};
    };
    auto occupied = [&](int column, int row) {
        const Point c = centre(column, row);
        const unsigned char* p = pixel(c.x, c.y);
        return std::max({p[0], p[1], p[2]}) > 90;
    };
    size_t stacks = 0;
    for (int column = 0; column < 6; ++column) {
        for (int row = 3; row < 6; ++row) {
            if (!occupied(column, row) || !occupied(column, row + 1))
                continue;
            ++stacks;
            const Point c = centre(column, row);
            size_t light = 0;
            for (float py = c.y + 17; py < c.y + 29; py += 0.5f)
                for (float px = c.x - 20; px < c.x + 20; px += 0.5f) {
                    const unsigned char* p = pixel(px, py);
                    light += p[0] > 200 && p[1] > 200 && p[2] > 200;
                }
            EXPECT_GT(light, 10u) << "no name under the tile of column " << column << ", row " << row;
        }
    }
    EXPECT_GE(stacks, 2u) << "too few stacked tiles to look at";
}

// The names of a list of the saved record ("KEY = A`B`C;").
std::vector<std::string> restartRecordList(const std::string& save, const std::string& key)
{
    std::vector<std::string> names;
    const size_t at = save.find(key + " = ");
    if (at == std::string::npos)
        return names;
    const size_t from = at + key.size() + 3;
    const std::string list = save.substr(from, save.find(';', from) - from);
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find('`', start), list.size());
        if (end > start)
            names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Pieces dropped one after the other, each followed by a tap on the middle
// button of the boxes: the first level is completed by a landing that reacts
// and its box closed, the second level played until the board is full and its
// end box closed: the second level starts again with the score and the found
// elements it began with, those of the level box. (Without a box the tap
// swaps the falling piece.)
TEST_F(ZuzavErurProgramTest, ARestartedLevelBeginsWithTheScoreAndTheElementsOfItsStart)
{
    const Box board = gameFrame("320x568");
    const Point button = layoutCentre("320x568", "message_box/msg_box_orin.xml", "middle");
    const Point endButton = layoutCentre("320x568", "message_box/message_box_minigame_end.xml", "middle");
    ASSERT_EQ(at(button), at(endButton));
    const int x = static_cast<int>(board.x + board.w / 4);
    const int y = static_cast<int>(board.y + 40);
    constexpr int kDrops = 140;
    quietBonuses(dir_.file("R"));
    std::string script = "wait 12\ncmd - intro_showed\ncmd - layout ZuzavErur\nwait 40\n";
    for (int i = 0; i < 3; ++i)
        script += "tap " + std::to_string(x) + " " + std::to_string(y + 100) + "\nwait 5\n";
    for (int i = 0; i < kDrops; ++i)
        script += "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nmove " + std::to_string(x) +
                  " " + std::to_string(y + 60) + "\nwait 1\nup " + std::to_string(x) + " " +
                  std::to_string(y + 60) + "\nwait 40\ndump " + dir_.file("R/d" + std::to_string(i) + ".txt") +
                  "\ntap " + at(button) + "\nwait 40\ndump " + dir_.file("R/c" + std::to_string(i) + ".txt") + "\n";
    ASSERT_EQ(run("R", "phone", script + "quit\n"), 0) << err_;
    auto game = [&](const std::string& kind, int i) {
        return widgetLine(file("R/" + kind + std::to_string(i) + ".txt"), "zuzaverur");
    };
    int levelUp = 0;
    while (levelUp < kDrops && dumpField(game("d", levelUp), "state") != "levelup")
        ++levelUp;
    ASSERT_LT(levelUp, kDrops) << "no level completed";
    const std::string atBox = game("d", levelUp);
    EXPECT_TRUE(dumpCentreIs(file("R/d" + std::to_string(levelUp) + ".txt"), "middle", button));
    EXPECT_EQ(dumpField(atBox, "level"), "2") << atBox;
    EXPECT_EQ(dumpField(game("c", levelUp), "state"), "playing");
    EXPECT_EQ(dumpField(game("c", levelUp), "score"), dumpField(atBox, "score"));
    int ended = levelUp;
    while (ended < kDrops && dumpField(game("d", ended), "state") != "endbox")
        ++ended;
    ASSERT_LT(ended, kDrops) << "the second level did not end";
    EXPECT_EQ(dumpField(game("d", ended), "level"), "2");

    // The landing that completed the level reacted: its reaction and the
    // tenth find come between the click of the landing before it and its own.
    const std::vector<std::string> trace = lines(file("R/t.txt"));
    size_t tenth = 0;
    while (tenth < trace.size() && trace[tenth].rfind("event e_mt_open_element { \"value\" : [ 10, 10 ]", 0) != 0)
        ++tenth;
    ASSERT_LT(tenth, trace.size());
    size_t landing = tenth;
    while (landing > 0 && trace[landing] != "sound element_click")
        --landing;
    bool reacted = false;
    for (size_t i = landing; i < tenth; ++i)
        reacted = reacted || trace[i].rfind("event event_element_reaction zuzaverur ", 0) == 0;
    EXPECT_TRUE(reacted);
    size_t click = tenth;
    while (click < trace.size() && trace[click] != "sound element_click" && trace[click] != "event e_dialog_show")
        ++click;
    ASSERT_LT(click, trace.size());
    EXPECT_EQ(trace[click], "sound element_click");
    // The elements found by then: the start elements and those opened since.
    std::set<std::string> opened = {"Air", "Earth", "Fire", "Water"};
    for (size_t i = 0; i < click; ++i)
        if (trace[i].rfind("event event_element_opened zuzaverur ", 0) == 0)
            opened.insert(trace[i].substr(37));
    const std::vector<std::string> found(opened.begin(), opened.end());
    EXPECT_EQ(static_cast<int>(found.size()), std::atoi(dumpField(atBox, "found").c_str())) << atBox;

    // The restart after the end box.
    const std::string restarted = game("c", ended);
    EXPECT_EQ(dumpField(restarted, "state"), "playing") << restarted;
    for (const char* field : {"level", "found", "score"})
        EXPECT_EQ(dumpField(restarted, field), dumpField(atBox, field)) << field;
    const std::string save = file("R/zuzaverur_save.xml");
    EXPECT_EQ(restartRecordList(save, "openAtLevelStart"), found) << save;
    EXPECT_NE(save.find("scoresAtLevelStart = " + dumpField(atBox, "score") + ";"), std::string::npos) << save;
}

// A game saved with the longest names of the package stacked four high in
// every column, the target one of four lines, on both profiles in both
// languages: every name on the board keeps to one line under its own tile,
// on no other tile and under none; the target's score stands clear of its
// name.
TEST_F(ZuzavErurProgramTest, TheBoardsNamesKeepToTheirOwnTiles)
{
    const std::vector<std::string> names = {
        "Philosophers stone", "White russian", "Electricity", "Lightning", "Scientist", "Computer",
        "Pressure",           "Snowman",       "Absinthe",    "Obsidian",  "Charcoal",  "Cocktail",
        "Rainbow",            "Volcano",       "Lantern",     "Darkness",  "Library",   "Tornado",
        "Meteor",             "Phoenix",       "Dragon",      "Surfer",    "Geyser",    "Tequila"};
    // Row by row from the top, six cells a row; each column filled from the
    // floor up, four high.
    std::vector<std::string> cells(42);
    for (size_t k = 0; k < names.size(); ++k)
        cells[(6 - k % 4) * 6 + k / 4] = names[k];
    std::string contents, flags;
    for (size_t k = 0; k < cells.size(); ++k) {
        contents += (k > 0 ? "`" : "") + cells[k];
        flags += (k > 0 ? "`" : "") + std::string(cells[k].empty() ? "" : "0");
    }
    const std::string save = "<Save completed=\"0\" save_version=\"2\" episode_version=\"1\" version=\"0.1.0\">\n"
                             "\t<Properties>\n\t\t<Property key=\"userData\">contents = " + contents +
                             ";flags = " + flags +
                             ";foundElts = Air`Earth`Fire`Water;gridHeight = 7;gridWidth = 6;level = 1;"
                             "openAtLevelStart = Air`Earth`Fire`Water;playedTime = 1;score = 0;scoresAtLevelStart = 0;"
                             "survivalMode = 0;swapElement = ;tutorial = startup;version = 1.6;</Property>\n"
                             "\t</Properties>\n</Save>\n";
    const std::string target = "event e_mt_bonus_ele {\"element\":{\"name\":\"Philosophers stone\",\"frame\":"
                               "\"transparency\",\"size\":{\"slotSize\":true}},"
                               "\"text\":{\"id\":\"score\",\"msg\":\"150\"}}";
    for (const char* profile : {"tablet", "phone"}) {
        for (const std::string& env : {std::string(), screen_check::kRussian}) {
            SCOPED_TRACE(std::string(profile) + (env.empty() ? " English" : " Russian"));
            const std::string docs = std::string("N") + profile + (env.empty() ? "en" : "ru");
            quietBonuses(dir_.file(docs));
            dir_.write(docs + "/zuzaverur_save.xml", save);
            dir_.write(docs + ".s.txt", "wait 12\ncmd - intro_showed\ncmd - layout ZuzavErur\nwait 40\n" + target +
                                            "\nwait 5\ndump " + dir_.file(docs + "/a.txt") + "\nscreenshot " +
                                            dir_.file(docs + "/a.png") + "\nquit\n");
            ProgramRun program = runProgram(dir_, std::string("--headless --profile ") + profile +
                                                      " --fixed-step 20 --documents " + dir_.file(docs) +
                                                      " --script " + dir_.file(docs + ".s.txt"),
                                            env);
            ASSERT_EQ(program.code, 0) << program.err;
            const std::string dump = file(docs + "/a.txt");
            // Every tile of the record, then the falling piece.
            size_t tiles = 0;
            for (const std::string& line : lines(dump)) {
                if (line.rfind("  tile ", 0) != 0)
                    continue;
                ++tiles;
                EXPECT_EQ(dumpField(line, "lines"), "1") << line;
            }
            EXPECT_EQ(tiles, names.size() + 1) << dump;
            for (const auto& [where, what] : screen_check::boardCaptionFindings(dump))
                ADD_FAILURE() << where << ": " << what;
            EXPECT_NE(widgetLine(dump, "e_mt_bonus_ele").find(" element=\"Philosophers stone\""), std::string::npos)
                << dump;
            for (const auto& [where, what] : screen_check::findings(dump, "ZuzavErur", {}))
                if (what.find("meets the caption of") != std::string::npos)
                    ADD_FAILURE() << where << ": " << what;
        }
    }
}

} // namespace
