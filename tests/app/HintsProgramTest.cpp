// End to end on a phone: the hint menu on the groups screen, a level-1 hint
// on the hint screen, the shop when a level is empty, a level-3 hint's
// reaction, and a ghost element bought for mana; on the tablet, a level-1
// hint in the game screen's side pane. Fixed-step runs repeat
// exactly, so places read from one run's dump serve the next run.
#include "ProgramSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The centre of "x,y,w,h".
Point hintCentre(const std::string& rect)
{
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(rect.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
    return Point{x + w / 2, y + h / 2};
}

// The dump line of the hint level.
std::string hintItemLine(const std::string& dump, int level)
{
    for (const std::string& line : lines(dump))
        if (line.find("StaticHintItem name=\"" + std::to_string(level) + "\"") != std::string::npos)
            return line;
    return "";
}

// The first trace line that starts with the text, without it; empty when none.
std::string traceRest(const std::string& trace, const std::string& start)
{
    for (const std::string& line : lines(trace))
        if (line.rfind(start, 0) == 0)
            return line.substr(start.size());
    return "";
}

// The English name of an element in the sample bundle; the name itself without one.
std::string englishName(const std::string& element)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/localization/EN/interface.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return element;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String"))
        if (e->Attribute("name") != nullptr && element == e->Attribute("name") && e->GetText() != nullptr)
            return e->GetText();
    return element;
}

// The names of the elements listed in a package save.
std::set<std::string> savedElements(const std::string& save)
{
    std::set<std::string> names;
    TiXmlDocument document;
    document.Parse(save.c_str());
    const TiXmlElement* list = document.RootElement() != nullptr ? document.RootElement()->FirstChildElement("ElementList")
                                                                 : nullptr;
    for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
         e = e->NextSiblingElement("Element"))
        if (e->Attribute("name") != nullptr)
            names.insert(e->Attribute("name"));
    return names;
}

// Whether a reaction of the sample's first package makes `result` from two
// of `opened`.
bool madeFrom(const std::string& result, const std::set<std::string>& opened)
{
    TiXmlDocument document;
    const std::string path = kBundle + "/data/main_game_1/reactions.xml";
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return false;
    for (const TiXmlElement* r = document.RootElement()->FirstChildElement("Reaction"); r != nullptr;
         r = r->NextSiblingElement("Reaction")) {
        const char* a = r->Attribute("e0");
        const char* b = r->Attribute("e1");
        if (a == nullptr || b == nullptr || opened.count(a) == 0 || opened.count(b) == 0)
            continue;
        for (const char* key : {"r0", "r1", "r2"})
            if (r->Attribute(key) != nullptr && result == r->Attribute(key))
                return true;
    }
    return false;
}

class HintsProgramTest : public ::testing::Test {
protected:
    // Runs the script with the documents folder `docs` (made from `from`
    // when given, else empty, then the config lines added).
    int run(const std::string& docs, const std::string& script, const std::string& from = "",
            const std::string& bundle = "")
    {
        std::string ignored;
        runCommand("rm -rf " + dir_.file(docs), ignored);
        if (!from.empty())
            runCommand("cp -r " + dir_.file(from) + " " + dir_.file(docs) + " && rm -f " + dir_.file(docs + "/t.txt"),
                       ignored);
        else
            runCommand("mkdir -p " + dir_.file(docs), ignored);
        quietBonuses(dir_.file(docs));
        dir_.write(docs + ".txt", script + "quit\n");
        ProgramRun program = runProgram(
            dir_, (bundle.empty() ? "" : "--bundle " + bundle + " ") + "--headless --profile phone --fixed-step 20 " +
                      "--documents " + dir_.file(docs) + " --trace " + dir_.file(docs + "/t.txt") + " --script " +
                      dir_.file(docs + ".txt"));
        err_ = program.err + program.out;
        return program.code;
    }
    std::string file(const std::string& docs, const std::string& name)
    {
        return TempDir::read(dir_.file(docs + "/" + name));
    }
    // Up to "Groups" shown; the teaser only the first time.
    // Into the first package from the main menu: the first time through its
    // intro teaser (each tap moves on a stage; its last marks the introduction
    // seen and leads on); later through the play menu's entry and the first
    // episode's button on the tree.
    static std::string prefix(bool teaser = true)
    {
        return std::string("wait 12\ntap 160 474\nwait 60\n") +
               (teaser ? "tap 160 406\nwait 5\ntap 160 406\nwait 60\n" : "tap 160 217\nwait 40\ntap 160 174\nwait 60\n");
    }

    TempDir dir_;
    std::string err_;
};

} // namespace

// The shop's text of the first hint level says what the level does: it shows
// an element and asks what could make it (its screen's question), in both
// languages; it shows no pair.
TEST(HintsProgram, TheFirstLevelsShopTextSaysWhatItDoes)
{
    struct Case {
        const char* language;
        const char* asks;
        const char* pair;
    };
    for (const Case& c : {Case{"EN", "asks what could make it", "pair"}, Case{"RU", "спрашивает, из чего", "пар"}}) {
        SCOPED_TRACE(c.language);
        TiXmlDocument shop;
        const std::string path = kBundle + "/localization/" + c.language + "/shop.xml";
        ASSERT_TRUE(shop.LoadFile(path.c_str())) << path;
        std::string text;
        for (const TiXmlElement* e = shop.RootElement()->FirstChildElement("String"); e != nullptr;
             e = e->NextSiblingElement("String"))
            if (e->Attribute("name") != nullptr && std::string(e->Attribute("name")) == "SHOP_DESC_HINT1")
                text = e->GetText() != nullptr ? e->GetText() : "";
        EXPECT_NE(text.find(c.asks), std::string::npos) << text;
        EXPECT_EQ(text.find(c.pair), std::string::npos) << text;
    }
}

TEST_F(HintsProgramTest, TheMenuItsThreeLevelsAndTheShop)
{
    // Run 1: the menu and its places.
    const std::string start = "react main_game_1 Earth Fire\n" + prefix() + "cmd cur_layout show_hints\nwait 15\n";
    ASSERT_EQ(run("D", start + "dump " + dir_.file("D/a.txt") + "\n"), 0) << err_;
    const std::string a = file("D", "a.txt");
    ASSERT_NE(a.find("HintDialog name=\"hint_dialog\""), std::string::npos) << a;
    const int counts[] = {5, 3, 1};
    Point use[3];
    for (int level = 1; level <= 3; ++level) {
        const std::string line = hintItemLine(a, level);
        EXPECT_NE(line.find(" level=" + std::to_string(level) + " count=" + std::to_string(counts[level - 1]) + " "),
                  std::string::npos)
            << line;
        use[level - 1] = hintCentre(dumpField(line, "use"));
    }
    const std::set<std::string> opened = savedElements(file("D", "main_game_1_save.xml"));

    // Run 2, level 2 empty and recharging: the menu first brings the
    // tutorial's note on it, a box with one button over the menu.
    runCommand("mkdir -p " + dir_.file("E0"), err_);
    dir_.write("E0/config.txt", "initgame_params_hint2 0\n");
    ASSERT_EQ(run("F", start + "dump " + dir_.file("F/box.txt") + "\n", "E0"), 0) << err_;
    const std::string boxDump = file("F", "box.txt");
    const size_t overlay = boxDump.find("\noverlay\n");
    ASSERT_NE(overlay, std::string::npos) << boxDump;
    ASSERT_NE(widgetLine(boxDump.substr(overlay), "message_box").find("JMessageBox"), std::string::npos) << boxDump;
    Point close;
    ASSERT_TRUE(dumpCentre(boxDump.substr(overlay), "middle", close.x, close.y)) << boxDump;

    // Run 3: the note closed, level 1 to the hint screen and back, level 2 to
    // the shop and back, level 3 reacts.
    const std::string menu = "cmd cur_layout show_hints\nwait 15\n";
    std::string script = start + "tap " + at(close) + "\nwait 30\n" + "tap " + at(use[0]) + "\nwait 40\ndump " +
                         dir_.file("E/b.txt") + "\n" +
                         "screenshot " + dir_.file("E/hint1.png") + "\n" + "cmd cur_layout back\nwait 40\n" + menu +
                         "tap " + at(use[1]) + "\nwait 40\ndump " + dir_.file("E/s.txt") + "\n" +
                         "cmd - layout back\nwait 40\n" + menu + "tap " + at(use[2]) + "\nwait 60\n";
    ASSERT_EQ(run("E", script, "E0"), 0) << err_;
    const std::string trace = file("E", "t.txt");
    EXPECT_EQ(missingInOrder(trace, {"tutorial step tut_3_hint_dialog 999", "event use_hint_1"}), "") << trace;
    const std::string element = traceRest(trace, "message HINT_ELEMENT ");
    ASSERT_FALSE(element.empty()) << trace;
    EXPECT_EQ(opened.count(element), 0u) << element;
    EXPECT_TRUE(madeFrom(element, opened)) << element;
    EXPECT_EQ(missingInOrder(trace, {"message HINT_ELEMENT " + element, "event use_hint_1", "event event_hint_use ",
                                     "sound hint", "layout Hint1", "message q_scroll_to_element { \"scrollID\" : "
                                     "\"scroll_field\", \"itemID\" : \"hint2\" }",
                                     "layout Shop", "event use_hint_3", "layout Reaction"}),
              "")
        << trace;
    const std::string b = file("E", "b.txt");
    EXPECT_NE(b.find("LayoutHint1 name=\"Hint1\""), std::string::npos);
    EXPECT_NE(b.find(" element=" + element + "\n"), std::string::npos) << b;
    EXPECT_NE(quotedField(widgetLine(b, "whatif"), "text").find(englishName(element)), std::string::npos) << b;
    EXPECT_NE(file("E", "s.txt").find("current=Shop"), std::string::npos);

    const std::string config = file("E", "config.txt");
    EXPECT_EQ(configValue(config, "initgame_params_hint1"), "4");
    EXPECT_EQ(configValue(config, "initgame_params_hint2"), "0");
    EXPECT_EQ(configValue(config, "initgame_params_hint3"), "0");
    // "event event_element_reaction main_game_1 A,B RESULT N": the result is saved.
    std::istringstream reaction(traceRest(trace, "event event_element_reaction main_game_1 "));
    std::string sources, result;
    reaction >> sources >> result;
    ASSERT_FALSE(result.empty()) << trace;
    EXPECT_EQ(savedElements(file("E", "main_game_1_save.xml")).count(result), 1u) << result;
}

// The tablet's game screen shows the first level in its right side's pane
// "hint1": the element, the question about it, a hint spent.
TEST(HintsProgram, TheTabletShowsTheFirstLevelInItsSidePane)
{
    TempDir dir;
    quietBonuses(dir.file("D"));
    dir.write("D/config.txt", TempDir::read(dir.file("D/config.txt")) + "showed_intro 1\n");
    dir.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\ncmd - play_episode main_game_1\nwait 30\n"
                       "cmd - game_layout\nwait 60\nevent event_artifact_use_hint \"hint1\"\nwait 60\ndump " +
                           dir.file("a.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("t.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    const std::string element = traceRest(trace, "message HINT_ELEMENT ");
    ASSERT_FALSE(element.empty()) << trace;
    EXPECT_EQ(missingInOrder(trace, {"message HINT_ELEMENT " + element, "event use_hint_1", "sound hint"}), "")
        << trace;
    const std::string a = TempDir::read(dir.file("a.txt"));
    EXPECT_EQ(dumpField(widgetLine(a, "right"), "pane"), "hint1") << widgetLine(a, "right");
    const std::string pane = childWidgetLine(a, "right", "hint1");
    EXPECT_NE(pane.find("LayoutHint1 name=\"hint1\""), std::string::npos) << pane;
    EXPECT_EQ(dumpField(pane, "element"), element) << pane;
    EXPECT_EQ(dumpField(childWidgetLine(a, "hint1", element), "element"), element) << a;
    EXPECT_NE(quotedField(childWidgetLine(a, "hint1", "whatif"), "text").find(englishName(element)),
              std::string::npos)
        << a;
    EXPECT_EQ(configValue(TempDir::read(dir.file("D/config.txt")), "initgame_params_hint1"), "4");
}

TEST_F(HintsProgramTest, AGhostElementBoughtForMana)
{
    const std::string bundle = f2pBundle(dir_);
    ASSERT_FALSE(bundle.empty());
    // Run 1: Steam opened, the groups shown; then Steam becomes a ghost and
    // the price and mana are set.
    ASSERT_EQ(run("A", "react main_game_1 Fire Water\n" + prefix() + "dump " + dir_.file("A/a.txt") + "\n", "",
                  bundle),
              0)
        << err_;
    std::string save = file("A", "main_game_1_save.xml");
    const std::string steam = "ghost_time=\"0\" count=\"1\" initial=\"0\" name=\"Steam\"";
    ASSERT_NE(save.find(steam), std::string::npos) << save;
    save.replace(save.find(steam), steam.size(), "ghost_time=\"4000000000\" count=\"1\" initial=\"0\" name=\"Steam\"");
    dir_.write("A/main_game_1_save.xml", save);
    std::string config;
    for (const std::string& line : lines(file("A", "config.txt")))
        if (line.rfind("price_ghost_elem ", 0) != 0 && line.rfind("ghost_element_unlocks_count ", 0) != 0 &&
            line.rfind("initgame_params_mana ", 0) != 0)
            config += line + "\n";
    dir_.write("A/config.txt", config + "price_ghost_elem 10\nghost_element_unlocks_count 5\ninitgame_params_mana 100\n");
    std::string air;
    for (const std::string& line : lines(file("A", "a.txt")))
        if (line.rfind("  icon group=Air ", 0) == 0)
            air = dumpField(line, "screen");
    ASSERT_FALSE(air.empty()) << file("A", "a.txt");

    // Run 2: Air's group open, Steam's place.
    const std::string open = prefix(false) + "tap " + at(hintCentre(air)) + "\nwait 15\n";
    ASSERT_EQ(run("B", open + "dump " + dir_.file("B/b.txt") + "\n", "A", bundle), 0) << err_;
    std::string steamRect;
    for (const std::string& line : lines(file("B", "b.txt")))
        if (line.rfind("    element name=Steam ", 0) == 0)
            steamRect = dumpField(line, "screen");
    ASSERT_FALSE(steamRect.empty()) << file("B", "b.txt");

    // Run 3: the offer, then "Yes" at the box's left button (from the sample's box layout).
    TiXmlDocument layout;
    const std::string boxFile = kBundle + "/aspect/320x568/message_box/message_box.xml";
    ASSERT_TRUE(layout.LoadFile(boxFile.c_str()));
    double boxX = 0, boxY = 0, leftX = 0, leftY = 0, leftW = 0, leftH = 0;
    layout.RootElement()->Attribute("x", &boxX);
    layout.RootElement()->Attribute("y", &boxY);
    for (const TiXmlElement* e = layout.RootElement()->FirstChildElement("Button"); e != nullptr;
         e = e->NextSiblingElement("Button")) {
        if (e->Attribute("name") != nullptr && std::string(e->Attribute("name")) == "left") {
            e->Attribute("x", &leftX);
            e->Attribute("y", &leftY);
            e->Attribute("width", &leftW);
            e->Attribute("height", &leftH);
        }
    }
    const Point yes{static_cast<float>(boxX + leftX + leftW / 2), static_cast<float>(boxY + leftY + leftH / 2)};
    const Point onSteam = hintCentre(steamRect);
    ASSERT_EQ(run("D", open + "down " + at(onSteam) + "\nup " + at(onSteam) + "\nwait 30\ndump " +
                           dir_.file("D/c.txt") + "\nscreenshot " + dir_.file("D/ghost.png") + "\ntap " + at(yes) +
                           "\nwait 30\n",
                  "A", bundle),
              0)
        << err_;
    const std::string c = file("D", "c.txt");
    const std::string box = widgetLine(c, "message_box");
    ASSERT_NE(box.find("JMessageBox"), std::string::npos) << c;
    EXPECT_EQ(dumpField(box, "frame"), std::to_string(static_cast<int>(boxX)) + "," +
                                           std::to_string(static_cast<int>(boxY)) + ",300,260");
    EXPECT_NE(quotedField(widgetLine(c, "message"), "text").find(englishName("Steam")), std::string::npos) << c;
    EXPECT_EQ(quotedField(widgetLine(c, "price"), "text"), "30") << c;
    const std::string after = file("D", "config.txt");
    EXPECT_EQ(configValue(after, "initgame_params_mana"), "70");
    EXPECT_EQ(configValue(after, "ghost_element_unlocks_count"), "6");
    EXPECT_NE(file("D", "main_game_1_save.xml").find("ghost_time=\"0\" count=\"1\" initial=\"0\" name=\"Steam\""),
              std::string::npos);
    const std::string trace = file("D", "t.txt");
    EXPECT_EQ(missingInOrder(trace, {"event event_element_opened main_game_1 Steam"}), "") << trace;
}
