// End-to-end runs over the sample bundle: main-game reactions update the
// planet ("planet_save.xml") and offer missions with reward packs
// ("mission_save.xml"); the dump shows both; timed missions expire.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Seven reactions, played in this order by each run. The expected numbers below hang on both the
// count and the order: reactionCount is 7, and the missions come at reactions 1 and 6. Adding or
// moving a pair means working those numbers out again.
const char* const kReactions[] = {"Fire Water", "Earth Fire", "Earth Water", "Air Fire",
                                  "Water Water", "Air Air",    "Air Earth"};
// Lower bound for the "showed" times that the run stamps on the starting elements.
constexpr long long kScriptStart = 1767225600;

// Plays the seven reactions, dumps to a.txt, then runs the extra commands. The extra text must end
// with a newline, or "quit" would be joined to its last command.
std::string script(const std::string& docs, const std::string& extra)
{
    std::string text = "wait 12\n";
    for (const char* pair : kReactions)
        text += std::string("react main_game_1 ") + pair + "\n";
    text += "dump " + docs + "/a.txt\n" + extra + "quit\n";
    return text;
}

// Each call overwrites s.txt in the shared folder, so runs are told apart only by their documents
// folder, which also receives the dumps and the trace.
ProgramRun play(const TempDir& dir, const std::string& docs, const std::string& extra, const std::string& config = "")
{
    std::filesystem::create_directories(docs);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the program starts.
    if (!config.empty())
        std::ofstream(docs + "/config.txt") << config;
    dir.write("s.txt", script(docs, extra));
    return runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                               "/t.txt --script " + dir.file("s.txt"));
}

// Names of the top-level layers in the bundle's planet picture. A file that can't be parsed gives
// an empty set, which makes the layer checks below fail.
std::set<std::string> layerNames()
{
    TiXmlDocument document;
    document.Parse(TempDir::read(kBundle + "/resolution/1024x768/planet/planet.xml").c_str());
    std::set<std::string> names;
    for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        if (layer->Attribute("name") != nullptr)
            names.insert(layer->Attribute("name"));
    }
    return names;
}

// Mission targets are compared with the layer names in lower case. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The dump lines that begin with the text (after their indent).
std::vector<std::string> dumpLines(const std::string& dump, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : lines(dump)) {
        // A blank line gives npos and must be skipped: compare throws when its start lies beyond
        // the end of the string.
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, start.size(), start) == 0)
            found.push_back(line.substr(first));
    }
    return found;
}

} // namespace

TEST(PlanetProgram, ReactionsUpdateThePlanetAndOfferMissions)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    ProgramRun run = play(dir, docs, "");
    ASSERT_EQ(run.code, 0) << run.err;

    TiXmlDocument missions;
    missions.Parse(TempDir::read(docs + "/mission_save.xml").c_str());
    // "Mission" names two levels: the outer element carries the counters, and its children of the
    // same name are the missions themselves.
    const TiXmlElement* manager = missions.RootElement() != nullptr ? missions.RootElement()->FirstChildElement("Mission")
                                                                     : nullptr;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(std::string(manager->Attribute("reactionCount")), "7");
    // Equals the reaction_number of the latest mission, 6, not the number of reactions played.
    EXPECT_EQ(std::string(manager->Attribute("missionCreatedNumber")), "6");
    EXPECT_EQ(std::string(manager->Attribute("enabled")), "0");
    // Not the number of missions listed: it is 1 here while two children follow.
    EXPECT_EQ(std::string(manager->Attribute("missionCount")), "1");
    std::vector<std::string> ids, numbers;
    for (const TiXmlElement* m = manager->FirstChildElement("Mission"); m != nullptr;
         m = m->NextSiblingElement("Mission")) {
        ids.push_back(m->Attribute("id"));
        numbers.push_back(m->Attribute("reaction_number"));
    }
    // Stops the test here on any other count, since ids[0] and ids[1] are read below.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "6"}));
    EXPECT_NE(ids[0], ids[1]);
    const std::string save = TempDir::read(docs + "/main_game_1_save.xml");
    const std::set<std::string> layers = layerNames();
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // A mission must ask for something the main game's save doesn't hold yet, and the planet
        // must have a layer to show it.
        EXPECT_EQ(save.find("name=\"" + id + "\""), std::string::npos);
        EXPECT_TRUE(layers.count(lower(id)));
    }

    const std::string dump = TempDir::read(docs + "/a.txt");
    const std::vector<std::string> packs = dumpLines(dump, "pack p_");
    // The space after the name keeps a pack ending in "_1" from matching one ending in "_10".
    auto hasPack = [&](const std::string& name, const std::string& items) {
        for (const std::string& line : packs) {
            if (line.rfind("pack " + name + " ", 0) == 0 && line.find("items=" + items) != std::string::npos)
                return true;
        }
        return false;
    };
    // A pack's name joins the mission's target and its reaction number; the mana is 10 for
    // reaction 1 and 12 for reaction 6.
    EXPECT_TRUE(hasPack("p_bonus_" + ids[0] + "_1", "mana:10")) << dump;
    EXPECT_TRUE(hasPack("p_bonus_" + ids[1] + "_6", "mana:12")) << dump;
    const std::vector<std::string> planet = dumpLines(dump, "planet elements=");
    ASSERT_EQ(planet.size(), 1u);
    // 11 opened is the four starting elements plus the seven new ones.
    EXPECT_NE(planet[0].find(" opened=11 new=7 discovered=7 intro=0"), std::string::npos) << planet[0];
    EXPECT_EQ(dumpLines(dump, "mission target=").size(), 2u);

    TiXmlDocument planetSave;
    planetSave.Parse(TempDir::read(docs + "/planet_save.xml").c_str());
    const TiXmlElement* list = planetSave.RootElement() != nullptr ? planetSave.RootElement()->FirstChildElement("Elements")
                                                                    : nullptr;
    ASSERT_NE(list, nullptr);
    std::vector<std::string> order;
    std::set<std::string> startShowed;
    int unshown = 0;
    for (const TiXmlElement* e = list->FirstChildElement("Element"); e != nullptr; e = e->NextSiblingElement("Element")) {
        const std::string id = e->Attribute("id");
        const std::string showed = e->FirstChildElement("showed")->GetText();
        order.push_back(id);
        // Only the four starting elements count as shown already; what the reactions opened keeps
        // 0, as the planet screen isn't visited in this script.
        if (id == "air" || id == "earth" || id == "fire" || id == "water") {
            startShowed.insert(showed);
            EXPECT_GE(std::stoll(showed), kScriptStart);
        } else {
            EXPECT_EQ(showed, "0") << id;
            ++unshown;
        }
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // A set drops duplicates, so one entry means all the starting elements carry the same time.
    EXPECT_EQ(startShowed.size(), 1u);
    EXPECT_EQ(order.size(), layers.size() - 1); // all but the decoration

    // A second run on a fresh folder writes the same files.
    const std::string again = dir.file("D2");
    ASSERT_EQ(play(dir, again, "").code, 0);
    for (const char* file : {"/mission_save.xml", "/planet_save.xml"})
        EXPECT_EQ(TempDir::read(again + file), TempDir::read(docs + file)) << file;
}

// The dump is taken before the clock moves by 400, past the timed mission's life of 300; the
// reaction after it gives the game a chance to drop the mission.
TEST(PlanetProgram, TimedMissionsExpire)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    // The frame clock takes the moved wall clock from the next frame on.
    ProgramRun run = play(dir, docs, "dump " + docs + "/b.txt\nclock +400\nwait 1\nreact main_game_1 Fire Water\n",
                          "planet_miss_timer_enable 1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> missions = dumpLines(TempDir::read(docs + "/b.txt"), "mission target=");
    ASSERT_EQ(missions.size(), 2u);
    std::string timed, untimed;
    // The conditional picks which string to assign. Two missions of the same kind would leave the
    // other string empty, which the assertions below catch.
    for (const std::string& line : missions)
        (dumpField(line, "timed") == "1" ? timed : untimed) = line;
    ASSERT_FALSE(timed.empty());
    ASSERT_FALSE(untimed.empty());
    EXPECT_EQ(dumpField(untimed, "end"), "0");

    const std::string planet = TempDir::read(docs + "/planet_save.xml");
    TiXmlDocument planetSave;
    planetSave.Parse(planet.c_str());
    long long airShowed = 0;
    for (const TiXmlElement* e = planetSave.RootElement()->FirstChildElement("Elements")->FirstChildElement("Element");
         e != nullptr; e = e->NextSiblingElement("Element")) {
        if (std::string(e->Attribute("id")) == "air")
            airShowed = std::stoll(e->FirstChildElement("showed")->GetText());
    }
    // The end is 300 after the mission is made. The clock may tick once between stamping "air" and
    // making the mission, hence 301 as well.
    const long long end = std::stoll(dumpField(timed, "end"));
    EXPECT_TRUE(end == airShowed + 300 || end == airShowed + 301) << timed << " air " << airShowed;

    // Written after the clock moved: the untimed target must still be listed and the timed one
    // gone.
    const std::string final = TempDir::read(docs + "/mission_save.xml");
    EXPECT_NE(final.find("id=\"" + dumpField(untimed, "target") + "\""), std::string::npos) << final;
    EXPECT_EQ(final.find("id=\"" + dumpField(timed, "target") + "\""), std::string::npos) << final;
}
