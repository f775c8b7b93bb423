// End to end by taps: from the main menu through the teaser to the groups
// screen, two groups opened, Fire dropped on Water, the reaction and its
// result, and back to the groups; the discovery is on disk. Runs repeat
// exactly, so each run's script grows the last one with places read from its
// dump and from the sample layout files.
#include "ProgramSupport.h"
#include "ScreenCheck.h"
#include "support/BuildPaths.h"
#include "core/Json.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A position and size in the dump's coordinates. The zero defaults matter: a rectangle that was
// never filled in has no width, and the steam check below relies on that.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Point centre() const { return Point{x + w / 2, y + h / 2}; }
};

Rect parseRect(const std::string& text)
{
    // Fields that the text does not supply keep their zeros, so an empty text gives an empty
    // rectangle. "10,20,30,40" gives x 10, y 20, w 30, h 40 and the centre 25,40.
    Rect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// The `screen=` of the line of the groups section that starts with `prefix`
// ("  icon group=Fire", "first Fire" for a pane element).
Rect groupsRect(const std::string& dump, const std::string& icon, const std::string& pane = "",
                const std::string& element = "")
{
    // The pane whose element lines are being read. An element line does not name its pane, so it
    // belongs to the last pane line above it.
    std::string inPane;
    for (const std::string& line : lines(dump)) {
        // The name starts after the seven characters of "  pane " and runs to the next space: "
        // pane first group=Fire " gives "first".
        if (line.rfind("  pane ", 0) == 0)
            inPane = line.substr(7, line.find(' ', 7) - 7);
        // The space after the name makes the match exact, so a group whose name merely begins with
        // the wanted one is passed over. An empty icon switches this search off, as an empty pane
        // does for the next one.
        if (!icon.empty() && line.rfind("  icon group=" + icon + " ", 0) == 0)
            return parseRect(dumpField(line, "screen"));
        if (!pane.empty() && inPane == pane && line.rfind("    element name=" + element + " ", 0) == 0)
            return parseRect(dumpField(line, "screen"));
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and the caller goes on with an empty rectangle, whose centre is 0,0.
    ADD_FAILURE() << "not in the dump: " << icon << pane << " " << element << "\n" << dump;
    return Rect{};
}

// Returns the first state line of either kind, so the same helper serves dumps of the groups
// screen and of the result screen. It is empty when the dump has neither.
std::string groupsLine(const std::string& dump)
{
    for (const std::string& line : lines(dump)) {
        if (line.rfind("groups ", 0) == 0 || line.rfind("result ", 0) == 0)
            return line;
    }
    return "";
}

// The parameter is the profile's name. It picks the program's profile, the aspect whose layout
// files give the button places, and the checks made on the phone alone.
class PortraitPlayTest : public ::testing::TestWithParam<std::string> {
protected:
    bool phone() const { return GetParam() == "phone"; }
    std::string aspect() const { return phone() ? "320x568" : "1024x768"; }

    // Runs the script in a fresh documents folder `D`; the config line, when
    // given, is written to its "config.txt" first.
    int run(const std::string& script, const std::string& configLine = "")
    {
        ProgramRun program = runOnFreshDocuments(dir_, GetParam(), script, configLine);
        // Both output streams are kept so that a failed assertion on the exit code can print what
        // the program said.
        err_ = program.err + program.out;
        return program.code;
    }

    // Reads from the documents of the latest run. The next run starts on a fresh folder, so a text
    // needed later has to be copied to a local first.
    std::string file(const std::string& name) { return TempDir::read(dir_.file("D/" + name)); }

    // The opening that the longer scripts build on. The reaction made before the first tap puts
    // Lava into Fire's group, which the failed pair test drags. The script ends with a dump,
    // d1.txt, from which the next stage reads its places.
    std::string runOne()
    {
        return "react main_game_1 Earth Fire\nwait 12\ntap " + at(buttonCentre(aspect(), "main_menu.xml", "play")) +
               "\nwait 60\ntap " + at(buttonCentre(aspect(), "teasers/main_game_1_intro.xml", "continue")) +
               "\nwait 5\ntap " + at(buttonCentre(aspect(), "teasers/main_game_1_intro.xml", "continue")) +
               "\nwait 60\ndump " + dir_.file("D/d1.txt") + "\n";
    }

    TempDir dir_;
    std::string err_;
};

// Each stage appends steps to the same script and replays it from the start, because the place of
// the next tap is known only from the dump of the stage before: d1 gives Fire's group, d2a gives
// Water's, d2 gives both elements. The checks after the last run rest on the files of that run and
// on places kept from the earlier ones.
TEST_P(PortraitPlayTest, DiscoveryByTapsFromTheMainMenu)
{
    std::string script = runOne();
    ASSERT_EQ(run(script), 0) << err_;
    const std::string dump1 = file("d1.txt");

    // Run 2: Fire's group left of the field's middle, then Water's.
    Rect fire = groupsRect(dump1, "Fire");
    // The tap lands a quarter of the way into the icon, not at its centre: an icon at x 100 with
    // width 80 is tapped at 120. Fire has to open as the pane "first", where its element is looked
    // up later.
    script += "tap " + at(Point{fire.x + fire.w / 4, fire.y + fire.h / 2}) + "\nwait 15\ndump " +
              dir_.file("D/d2a.txt") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string dump2a = file("d2a.txt");
    // The expected mode is 2 with one group open, 4 with both open, and 1 after the return from
    // the result.
    EXPECT_EQ(groupsLine(dump2a), "groups mode=2 transition=0 selected=-");
    // Water's place is read from the dump taken after Fire's group opened, since the icons need
    // not stand where they stood in d1.
    script += "tap " + at(groupsRect(dump2a, "Water").centre()) + "\nwait 15\ndump " + dir_.file("D/d2.txt") + "\n";
    if (phone())
        script += "screenshot " + dir_.file("D/groups.png") + "\n";
    ASSERT_EQ(run(script), 0) << err_;
    const std::string dump2 = file("d2.txt");
    EXPECT_EQ(groupsLine(dump2), "groups mode=4 transition=0 selected=-");
    const Rect fireElement = groupsRect(dump2, "", "first", "Fire");
    const Rect waterElement = groupsRect(dump2, "", "second", "Water");

    // Run 3: Fire dragged onto Water, the result, then "back".
    Point from = fireElement.centre();
    Point to = waterElement.centre();
    script += "down " + at(from) + "\n";
    // The drag goes in fifths of the way, so from x 100 to 200 it passes 120, 140, 160, 180 and
    // 200. The last move already stands on the target when "up" comes.
    for (int k = 1; k <= 5; ++k)
        script += "move " + at(Point{from.x + (to.x - from.x) * k / 5, from.y + (to.y - from.y) * k / 5}) + "\n";
    script += "up " + at(to) + "\nwait 150\ndump " + dir_.file("D/d3.txt") + "\n";
    if (phone())
        script += "screenshot " + dir_.file("D/result.png") + "\n";
    // The result is dumped before this tap, because "back" leaves the screen that d3.txt
    // describes.
    script += "tap " + at(buttonCentre(aspect(), "reaction_result.xml", "back")) + "\nwait 60\ndump " +
              dir_.file("D/d4.txt") + "\n";
    ASSERT_EQ(run(script), 0) << err_;

    const std::string trace = file("t.txt");
    // Each entry is the beginning of a trace line, and the entries must come in this order; other
    // lines may stand between them. The two message entries that end in a space are also compared
    // by their full text below, so both places must change together.
    std::vector<std::string> expected = {
        "command - main_menu_play",
        "layout Teaser",
        "command - game_layout",
        "layout Groups",
        "sound group_open",
        "event event_element_reaction main_game_1 Fire,Water Steam 1",
        "message REACTION_ELEMENTS ",
        "event event_check_achievement Water,Fire,Steam,\\n",
        "layout Reaction",
        "sound flash",
        "message REACTION_RESULT ",
        "layout ReactionResult",
        "sound new_element",
        "event event_element_discovered 1",
        "command cur_layout back",
    };
    if (phone())
        expected.push_back("message GROUPS_INITIAL Air,");
    expected.push_back("layout Groups");
    if (phone())
        expected.push_back("message END_REACTION Air");
    // The search for each entry starts after the line that matched the one before. Without this
    // the second "layout Groups" would be satisfied by the first one, from before the reaction.
    size_t from_line = 0;
    std::vector<std::string> all = lines(trace);
    std::string reactionElements;
    std::string reactionResult;
    for (const std::string& want : expected) {
        size_t found = std::string::npos;
        for (size_t i = from_line; i < all.size(); ++i) {
            if (all[i].rfind(want, 0) == 0) {
                found = i;
                break;
            }
        }
        ASSERT_NE(found, std::string::npos) << want << "\n" << trace;
        // What follows the prefix is the message's JSON document, kept for the checks after the
        // loop.
        if (want == "message REACTION_ELEMENTS ")
            reactionElements = all[found].substr(want.size());
        if (want == "message REACTION_RESULT ")
            reactionResult = all[found].substr(want.size());
        from_line = found + 1;
    }
    // The result screen must receive the very same document as the reaction screen, so checking
    // one of them below is enough.
    EXPECT_EQ(reactionResult, reactionElements);
    if (!phone()) {
        EXPECT_EQ(trace.find("message GROUPS_INITIAL"), std::string::npos);
        EXPECT_EQ(trace.find("message END_REACTION"), std::string::npos);
    }

    // The document: Water (the target) then Fire at their places in run 2's dump.
    Json document(reactionElements);
    JsonNode elements = document.get("elements");
    // Fatal, because the loop below indexes both children.
    ASSERT_EQ(elements.childCount(), 2);
    const Rect places[2] = {waterElement, fireElement};
    const char* names[2] = {"Water", "Fire"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(elements.at(i).get("name").asString(), names[i]);
        Rect rect = parseRect(elements.at(i).get("rect").asString());
        // The two sides reach the test as separately printed text, so they are compared with a
        // small tolerance.
        EXPECT_NEAR(rect.x, places[i].x, 0.01f);
        EXPECT_NEAR(rect.y, places[i].y, 0.01f);
        EXPECT_NEAR(rect.w, places[i].w, 0.01f);
        EXPECT_NEAR(rect.h, places[i].h, 0.01f);
    }
    ASSERT_EQ(document.get("results").childCount(), 1);
    EXPECT_EQ(document.get("results").at(0).get("name").asString(), "Steam");
    EXPECT_TRUE(document.get("results").at(0).get("new").asBool());
    // The sources stand in another order than the elements, which begin with the target. The order
    // does not follow the drag either: in the failed pair test Lava is dragged onto Fire, and Fire
    // is still named first.
    EXPECT_EQ(document.get("sources").at(0).asString(), "Fire");
    EXPECT_EQ(document.get("sources").at(1).asString(), "Water");
    EXPECT_EQ(document.get("cost").asInt(), 0);

    EXPECT_EQ(groupsLine(file("d3.txt")), "result new=1 title=Steam");
    EXPECT_EQ(groupsLine(file("d4.txt")), "groups mode=1 transition=0 selected=-");

    const std::string save = file("main_game_1_save.xml");
    EXPECT_NE(save.find("\"Steam\""), std::string::npos);
    TiXmlDocument saved;
    saved.Parse(save.c_str());
    ASSERT_FALSE(saved.Error()) << save;
    bool fireWater = false;
    // A missing root or a missing AllReactions gives a null pointer here. The loop then does not
    // run, fireWater stays false, and the expectation after it fails with the save printed.
    const TiXmlElement* all_reactions = saved.RootElement() != nullptr ? saved.RootElement()->FirstChildElement("AllReactions") : nullptr;
    for (const TiXmlElement* r = all_reactions != nullptr ? all_reactions->FirstChildElement("Reaction") : nullptr;
         r != nullptr; r = r->NextSiblingElement("Reaction")) {
        std::vector<std::string> sources;
        const TiXmlElement* source = r->FirstChildElement("Source");
        for (const TiXmlElement* e = source != nullptr ? source->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            sources.push_back(e->Attribute("name") != nullptr ? e->Attribute("name") : "");
        // Both the names and their order must match, and the count must be exactly 1. The Earth
        // and Fire reaction from the script's first line is not mistaken for this one, because its
        // sources differ.
        if (sources == std::vector<std::string>{"Fire", "Water"} && r->Attribute("count") != nullptr &&
            std::string(r->Attribute("count")) == "1")
            fireWater = true;
    }
    EXPECT_TRUE(fireWater) << save;
    EXPECT_NE(file("opened_elements_save.xml").find("\"Steam\""), std::string::npos);

    if (phone()) {
        // The pictures differ from the screens' backgrounds where Fire and Steam stand.
        PngImage groups;
        ASSERT_TRUE(groups.load(dir_.file("D/groups.png")));
        EXPECT_EQ(groups.width, 640u);
        EXPECT_EQ(groups.height, 1136u);
        PngImage result;
        ASSERT_TRUE(result.load(dir_.file("D/result.png")));
        EXPECT_EQ(result.width, 640u);
        EXPECT_EQ(result.height, 1136u);
        // Takes a place in layout units and reads the picture at twice that scale, 320x568 against
        // 640x1136, with four bytes to a pixel and the alpha left out. For 4,300 the index is (600
        // * 640 + 8) * 4 = 1536032. There is no range check, so x must stay below 320 and y below
        // 568.
        auto pixel = [](const PngImage& image, float x, float y) {
            size_t at = (static_cast<size_t>(y * 2) * image.width + static_cast<size_t>(x * 2)) * 4;
            return std::vector<int>{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
        };
        // The backgrounds are flat: a corner below the buttons shows them.
        Point fireCentre = fireElement.centre();
        EXPECT_NE(pixel(groups, fireCentre.x, fireCentre.y), pixel(groups, 4, 300));
        // Stays empty when no line of the dump shows Steam's picture, and the assertion on its
        // width then stops the test before a pixel is compared.
        Rect steam;
        for (const std::string& line : lines(file("d3.txt"))) {
            if (line.find("ElementImage") != std::string::npos && line.find("element=Steam") != std::string::npos)
                steam = parseRect(dumpField(line, "frame"));
        }
        ASSERT_GT(steam.w, 0.0f) << file("d3.txt");
        EXPECT_NE(pixel(result, steam.centre().x, steam.centre().y), pixel(result, 4, 300));
    }
}

// Lava and Fire stand in the same pane, so one opened group is enough. The trace must show the
// failure event, the wrong click and the miss voice in that order, and no reaction screen.
TEST_P(PortraitPlayTest, FailedPairShakesAndCountsTheMissVoice)
{
    if (!phone())
        GTEST_SKIP() << "the phone profile shows it";
    std::string script = runOne();
    // The counter's starting value is given again on every run, since each one begins with fresh
    // documents.
    ASSERT_EQ(run(script, "voice_no_count 0"), 0) << err_;
    Rect fire = groupsRect(file("d1.txt"), "Fire");
    script += "tap " + at(Point{fire.x + fire.w / 4, fire.y + fire.h / 2}) + "\nwait 15\ndump " +
              dir_.file("D/d2.txt") + "\n";
    ASSERT_EQ(run(script, "voice_no_count 0"), 0) << err_;
    const std::string dump2 = file("d2.txt");
    Point lava = groupsRect(dump2, "", "first", "Lava").centre();
    Point fireElement = groupsRect(dump2, "", "first", "Fire").centre();
    script += "down " + at(lava) + "\n";
    for (int k = 1; k <= 5; ++k)
        script += "move " + at(Point{lava.x + (fireElement.x - lava.x) * k / 5, lava.y + (fireElement.y - lava.y) * k / 5}) +
                  "\n";
    script += "up " + at(fireElement) + "\nwait 30\n";
    ASSERT_EQ(run(script, "voice_no_count 0"), 0) << err_;
    const std::string trace = file("t.txt");
    // Each search starts from where the one before it ended up, which checks the order of the
    // three lines as well as their presence.
    size_t failed = traceLine(trace, "event event_element_reaction_failed { \"aspect\" : \"portrait\", \"element1\" : "
                                     "\"Fire\", \"element2\" : \"Lava\" }");
    ASSERT_NE(failed, std::string::npos) << trace;
    size_t wrong = traceLine(trace, "sound wrong_click", failed);
    ASSERT_NE(wrong, std::string::npos) << trace;
    EXPECT_NE(traceLine(trace, "sound miss", wrong), std::string::npos) << trace;
    EXPECT_EQ(traceLine(trace, "layout Reaction"), std::string::npos);
    // atoi turns a missing value into 0, so the lower bound fails both when the key is absent and
    // when the counter was left at its starting 0.
    int count = std::atoi(configValue(file("config.txt"), "voice_no_count").c_str());
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 14);
    const std::string save = file("main_game_1_save.xml");
    // The text is matched with its exact line break and tabs, so a change in how the save is
    // indented would leave this check with nothing to find.
    EXPECT_EQ(save.find("<Element name=\"Fire\" />\n\t\t\t\t<Element name=\"Lava\" />"), std::string::npos) << save;
}

// With both panes open (a group of seven elements on the left), no element of
// the panes lies over the buttons under the field, and a sale's countdown
// stands on one line in the row beside them.
TEST_P(PortraitPlayTest, OpenPanesStayClearOfTheButtonsUnderTheField)
{
    std::string script = "wait 12\n";
    // Pairs that use a made element come after the pair that makes it: Air and Fire give Energy,
    // which is then used with Sea. Keep that order when adding pairs.
    for (const char* pair : {"Fire Water", "Earth Fire", "Earth Water", "Air Fire", "Water Water", "Energy Sea",
                             "Earth Life", "Fire Sea", "Air Lava", "Air Stone", "Fire Sand", "Fire Stone", "Air Air",
                             "Air Earth", "Air Steam", "Cloud Water", "Earth Rain"})
        script += std::string("react main_game_1 ") + pair + "\n";
    script += "cmd - layout Groups\nwait 60\ndump " + dir_.file("D/d1.txt") + "\n";
    // The sale ends 7200 seconds, two hours, after the real clock's present time, so its countdown
    // is still running during the test. The line is built once and shared by the three runs.
    const std::string sale = "social_net_action_ends_at_time " + std::to_string(std::time(nullptr) + 7200);
    ASSERT_EQ(run(script, sale), 0) << err_;
    script += "tap " + at(groupsRect(file("d1.txt"), "Earth").centre()) + "\nwait 15\ndump " +
              dir_.file("D/d2.txt") + "\n";
    ASSERT_EQ(run(script, sale), 0) << err_;
    script += "tap " + at(groupsRect(file("d2.txt"), "Weather").centre()) + "\nwait 15\ndump " +
              dir_.file("D/d3.txt") + "\n";
    ASSERT_EQ(run(script, sale), 0) << err_;
    const std::string dump = file("d3.txt");
    ASSERT_EQ(groupsLine(dump), "groups mode=4 transition=0 selected=-") << dump;

    std::vector<Rect> buttons;
    for (const char* name : {"alphabet", "planet"}) {
        float x = 0, y = 0;
        ASSERT_TRUE(dumpCentre(dump, name, x, y)) << name;
        const Rect frame = parseRect(dumpField(widgetLine(dump, name), "frame"));
        // Only the size is taken from the frame. The corner is worked back from the centre on the
        // screen: a centre at x 100 with width 40 gives a left edge at 80.
        buttons.push_back(Rect{x - frame.w / 2, y - frame.h / 2, frame.w, frame.h});
    }
    size_t elements = 0;
    for (const std::string& line : lines(dump)) {
        if (line.rfind("    element name=", 0) != 0)
            continue;
        ++elements;
        const Rect tile = parseRect(dumpField(line, "screen"));
        // Two rectangles are clear of each other when they are apart on at least one axis.
        // Touching edges count as clear: a tile from 10 to 70 passes beside a button that starts
        // at 70.
        for (const Rect& button : buttons)
            EXPECT_TRUE(tile.x + tile.w <= button.x || button.x + button.w <= tile.x || tile.y + tile.h <= button.y ||
                        button.y + button.h <= tile.y)
                << line << " lies over a button at " << button.x << "," << button.y;
    }
    // Keeps the loop from passing with little to check: seven elements on the left and at least
    // one on the right make eight.
    EXPECT_GE(elements, 8u) << dump;

    const std::string timer = childWidgetLine(dump, "action", "timer");
    EXPECT_EQ(dumpField(timer, "visible"), "1") << timer;
    EXPECT_FALSE(dumpText(timer).empty()) << timer;
    // The field lists a width for each line of text, separated by commas, so a comma means that
    // the countdown has wrapped.
    EXPECT_EQ(dumpField(timer, "textw").find(','), std::string::npos) << "more than one line: " << timer;
    EXPECT_EQ(screen_check::inkOutsideFrame(timer), "") << timer;
}

// A group's pane lists its elements in the order of the names the player
// reads: Fire's pane (Lava, Fire, Energy) in English by Energy, Fire, Lava,
// in Russian by Лава, Огонь, Энергия, as the tablet's lists read them.
TEST_P(PortraitPlayTest, APaneListsItsElementsInTheOrderOfTheirNamesInTheLanguage)
{
    // The pane holds the names as the dump writes them, which are the same in both languages; only
    // their order changes with the language.
    struct Case {
        const char* language;
        std::vector<std::string> pane;
    };
    for (const Case& c : {Case{"en", {"Energy", "Fire", "Lava"}}, Case{"ru", {"Lava", "Fire", "Energy"}}}) {
        SCOPED_TRACE(c.language);
        // Fire's group opens as the first pane with Fire selected in it.
        dir_.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\nreact main_game_1 Air Fire\n"
                            "cmd - add_message SELECT_ELEMENT Fire\ncmd - layout Groups\nwait 60\ndump " +
                                dir_.file("d.txt") + "\nquit\n");
        // Both languages use the same folder, so the documents of the first must be gone before
        // the second starts. The script and the dump stand beside "D", outside what is removed.
        std::filesystem::remove_all(dir_.file("D"));
        quietBonuses(dir_.file("D"));
        // The program is started directly and not through run(), because the language has to be
        // passed in its environment.
        ProgramRun program =
            runProgram(dir_, "--headless --profile " + GetParam() + " --fixed-step 20 --documents " + dir_.file("D") +
                                 " --script " + dir_.file("s.txt"),
                       std::string("LANGUAGE=") + c.language);
        ASSERT_EQ(program.code, 0) << program.err;
        const std::string dump = TempDir::read(dir_.file("d.txt"));
        std::vector<std::string> pane;
        // True only while the lines of the first pane are read and that pane is Fire's. Any other
        // pane line turns it off, so elements of a second pane are not collected.
        bool inFire = false;
        for (const std::string& line : lines(dump)) {
            if (line.rfind("  pane ", 0) == 0)
                inFire = line.rfind("  pane first group=Fire ", 0) == 0;
            else if (inFire && line.rfind("    element name=", 0) == 0)
                pane.push_back(line.substr(17, line.find(' ', 17) - 17));
        }
        // Comparing the whole lists checks the order and also that no element is missing or extra.
        EXPECT_EQ(pane, c.pane) << dump;
    }
}

// The tablet plays on the landscape screen (LandscapePlayTest).
INSTANTIATE_TEST_SUITE_P(Profiles, PortraitPlayTest, ::testing::Values("phone"));

} // namespace
