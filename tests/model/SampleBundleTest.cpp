/*
 * Loads the sample bundle and checks that its game data, pictures and name tables agree with one
 * another. The fixture installs a device, registers the condition classes and loads the game file
 * before each test, so the tests start from a fully loaded LogicGame. From there they walk the
 * packages: the main chain in order, each reaction's elements, the saves, and the names gathered
 * from the element lists. Those names are then looked up in picture sheets and localization
 * tables, which are parsed here straight from their XML files. Helpers return a neutral value when
 * a lookup fails, so the failure shows up as an expectation in the calling test.
 */
#include "core/XmlUtils.h"
#include "model/LogicGame.h"
#include "model/conditions/ConditionClasses.h"
#include "platform/ios/iOSDevice.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

// The order matters: tests compare each package with the one before it, so a new main package
// belongs at the end of this list.
const Names kMainChain = {"main_game_1", "main_game_2", "main_game_3", "main_game_4"};

std::string bundlePath(const std::string& relative)
{
    return BuildPaths::bundleDir() + "/" + relative;
}

// The result of readResource is not looked at here. Callers hand the text to xmlParseDocument and
// act on that result instead.
std::string readBundleFile(const std::string& relative)
{
    std::string text;
    Device::instance()->readResource(bundlePath(relative), text);
    return text;
}

// The sample bundle read as the program reads it: through the platform's device,
// from the game file's full data path.
class SampleBundleTest : public ::testing::Test {
protected:
    // The order is fixed by what load needs: the device through which files are read, then the
    // condition classes that the packages' scripts refer to, and the game file last.
    void SetUp() override
    {
        Device::setInstance(new iOSDevice(documents_.path()));
        registerConditionClasses();
        game_.load(bundlePath("data/zemble_orin.xml"));
    }
    // Runs before the fixture's members are destroyed, so the device is taken out while its
    // temporary documents folder still exists.
    void TearDown() override { Device::setInstance(nullptr); }

    // ASSERT macros return without a value and so cannot be used in a function that returns one.
    // An unknown name is therefore recorded as a failure and answered with an empty episode, which
    // lets the test carry on. That episode is static because the caller receives a reference to
    // it.
    const LogicEpisode& episode(const std::string& name)
    {
        const LogicEpisode* found = game_.getEpisode(name);
        EXPECT_NE(found, nullptr) << name;
        static const LogicEpisode empty("");
        return found != nullptr ? *found : empty;
    }

    static NameSet elementNames(const LogicEpisode& episode)
    {
        NameSet names;
        for (const auto& entry : episode.getElementList().getMap())
            names.insert(entry.first);
        return names;
    }

    // Gives the results as one comma-separated string, such as "Salt,Steam" for Fire and Sea. A
    // pair with no entry in the set gives an empty string, which is how the tests write "these two
    // do not react".
    static std::string react(const LogicEpisode& episode, const std::string& a, const std::string& b)
    {
        const LogicReactionList::ReactionSet& set = episode.getReactionList().getReactionSet();
        auto found = set.find(ReactionSource(a, b));
        return found == set.end() ? std::string() : found->getResults().toString();
    }

    TempDir documents_;
    LogicGame game_;
};

// Width and height from a PNG header; 0, 0 when the file is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
{
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so the width lies at byte 16 and the height at byte 20. That makes 24 bytes enough. A file
    // that is missing or shorter fails the read and also gives 0, 0.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    // PNG numbers are big-endian: bytes 0, 0, 1, 128 give 1 * 256 + 128 = 384. Each byte is
    // widened to uint32_t before the shift, because a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {word(16), word(20)};
}

} // namespace

// Walks the chain once, comparing each package with its predecessor and collecting totals that are
// judged after the loop.
TEST_F(SampleBundleTest, MainChainGrowsPackageByPackage)
{
    EXPECT_EQ(game_.getFirstPackageName(), "main_game_1");
    EXPECT_EQ(game_.getChain("main_game_1", true), kMainChain);
    EXPECT_TRUE(episode("main_game_1").isUnlocked());
    // The bare name without a number must not resolve to a package.
    EXPECT_EQ(game_.getEpisode("main_game"), nullptr);

    // The flag is needed on at least one package of the chain, not on a particular one, so it is
    // gathered here and checked after the loop.
    bool someResetNext = false;
    NameSet previous;
    NameSet all;
    std::set<std::string> groups;
    for (const std::string& name : kMainChain) {
        SCOPED_TRACE(name);
        const LogicEpisode& main = episode(name);
        EXPECT_EQ(main.getGameType(), "main");
        someResetNext = someResetNext || main.isResetNext();
        NameSet names = elementNames(main);
        // Comparing with the direct predecessor is enough: if package 2 keeps all of package 1 and
        // package 3 all of package 2, then package 3 keeps package 1 too. For the first package
        // the set is empty and nothing is compared.
        for (const std::string& kept : previous)
            EXPECT_EQ(names.count(kept), 1u) << kept << " of the previous package";
        EXPECT_EQ(main.getStartElements(), (NameSet{"Air", "Earth", "Fire", "Water"}));
        // The first package has nobody to inherit from and must say so with an empty string; the
        // later ones must name the same package that getPrevious gives.
        EXPECT_EQ(main.getInheritProgress(), name == "main_game_1" ? "" : game_.getPrevious(name));
        all.insert(names.begin(), names.end());
        for (const auto& group : main.getElementList().getGroups())
            groups.insert(group.first);
        previous = names;
    }
    EXPECT_TRUE(someResetNext);
    // Elements repeated from package to package count once, because the totals come from sets.
    EXPECT_GE(all.size(), 64u);
    EXPECT_GE(groups.size(), 8u);
    for (const char* group : {"Fire", "Earth"})
        EXPECT_EQ(groups.count(group), 1u) << group;
    const LogicElementList::GroupMap& lastGroups = episode("main_game_4").getElementList().getGroups();
    bool adultOnly = false;
    for (const auto& group : lastGroups)
        adultOnly = adultOnly || group.second.adultOnly;
    EXPECT_TRUE(adultOnly);
}

// Two passes over the data. The first checks, for each package, that reactions use and produce
// elements of that package. The second plays the main chain through and checks that each element
// can really be made.
TEST_F(SampleBundleTest, EveryElementIsReachableAndEveryReactionStaysInItsPackage)
{
    NameSet previous;
    for (const std::string& name : game_.getPackageNames()) {
        SCOPED_TRACE(name);
        const LogicEpisode& package = episode(name);
        NameSet names = elementNames(package);
        EXPECT_FALSE(package.getReactionList().getReactionSet().empty());
        for (const LogicReactionInfo& reaction : package.getReactionList().getReactionSet()) {
            for (const std::string& element : reaction.getSources())
                EXPECT_EQ(names.count(element), 1u) << reaction.toString();
            for (const std::string& element : reaction.getResults())
                EXPECT_EQ(names.count(element), 1u) << reaction.toString();
        }
    }
    for (const std::string& name : kMainChain) {
        SCOPED_TRACE(name);
        const LogicEpisode& main = episode(name);
        // What the player can hold when the package begins: its start elements plus everything of
        // the previous main package, whose elements were proved reachable one round earlier.
        NameSet known = main.getStartElements();
        known.insert(previous.begin(), previous.end());
        // Repeats over all reactions until a whole pass adds nothing, since a reaction may come up
        // before its sources are known. Energy + Sea gives Life, for example, but may be visited
        // before Air + Fire has given Energy; the next pass then catches it. It ends because the
        // set only grows and the results are finite.
        for (bool grew = true; grew;) {
            grew = false;
            for (const LogicReactionInfo& reaction : main.getReactionList().getReactionSet()) {
                bool ready = true;
                for (const std::string& source : reaction.getSources())
                    ready = ready && known.count(source) != 0;
                if (!ready)
                    continue;
                for (const std::string& result : reaction.getResults())
                    grew = known.insert(result).second || grew;
            }
        }
        NameSet names = elementNames(main);
        for (const std::string& element : names)
            EXPECT_EQ(known.count(element), 1u) << element << " cannot be made";
        previous = names;
    }
}

TEST_F(SampleBundleTest, PinnedReactionsFixedNamesAndScripts)
{
    const LogicEpisode& first = episode("main_game_1");
    struct Pinned {
        const char* a;
        const char* b;
        const char* results;
    };
    // Results are compared as text, so their order counts: "Salt,Steam" does not match
    // "Steam,Salt". An empty string stands for a pair that yields nothing.
    const Pinned pinned[] = {
        {"Fire", "Water", "Steam"}, {"Earth", "Fire", "Lava"}, {"Earth", "Water", "Mud"},
        {"Air", "Fire", "Energy"},  {"Water", "Water", "Sea"}, {"Energy", "Sea", "Life"},
        {"Earth", "Life", "Human"}, {"Fire", "Sea", "Salt,Steam"}, {"Lava", "Lava", ""},
    };
    for (const Pinned& p : pinned) {
        EXPECT_EQ(react(first, p.a, p.b), p.results) << p.a << " + " << p.b;
        // The same pair is asked for the other way round, since the order in which two elements
        // are combined must not matter.
        EXPECT_EQ(react(first, p.b, p.a), p.results) << p.b << " + " << p.a;
    }
    const LogicElementList& firstElements = first.getElementList();
    EXPECT_EQ(firstElements.findElement("Fire")->getGroup(), "Fire");
    EXPECT_EQ(firstElements.findElement("Earth")->getGroup(), "Earth");
    // Gives the empty Lava + Lava result above its meaning: Lava is an element of this package,
    // and it is the pair that yields nothing.
    ASSERT_NE(firstElements.findElement("Lava"), nullptr);

    const LogicElementList& last = episode("main_game_4").getElementList();
    for (const char* name : {"Fire", "Water", "Earth", "Air", "Lava", "Human", "Life", "Metal", "Tree", "Fish", "Book",
                             "Games", "Philosophers stone", "Chaos", "Death", "Darkness", "Snow", "Ice"})
        EXPECT_NE(last.findElement(name), nullptr) << name;
    // Together with the list above this pins where these three arrive: present in main_game_4,
    // absent from main_game_3.
    for (const char* name : {"Chaos", "Death", "Darkness"})
        EXPECT_EQ(episode("main_game_3").getElementList().findElement(name), nullptr) << name;
    for (const char* name : {"Snow", "Ice"})
        EXPECT_NE(episode("main_game_2").getElementList().findElement(name), nullptr) << name;
    for (const char* name : {"White russian", "Tequila", "Rum", "Absinthe", "B52", "Beer", "Vodka"}) {
        const LogicElementInfo* drink = last.findElement(name);
        // Stops the test on a missing drink, because the next line dereferences the pointer.
        ASSERT_NE(drink, nullptr) << name;
        EXPECT_TRUE(drink->isAdult()) << name;
    }
    EXPECT_NE(game_.getEpisode("quest_1"), nullptr);

    // main_game_1's script: a teaser at the start, then the end condition and its
    // commands, in order. The end condition's class joins the factory later, so
    // its commands are read from the file here.
    ASSERT_EQ(first.getConditions().count("intro"), 1u);
    // Owns the parsed nodes. The finish pointer below points into it, so the document has to stay
    // alive until the commands are loaded.
    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document, readBundleFile("data/main_game_1/episode.xml")));
    const TiXmlElement* finish = nullptr;
    for (const TiXmlElement* c = document.RootElement()->FirstChildElement("Actions")->FirstChildElement("Condition");
         c != nullptr; c = c->NextSiblingElement("Condition")) {
        // There is no break, so if several conditions carried this id the last one would be taken.
        if (xmlAttrString(c, "id", "") == "check_finish")
            finish = c;
    }
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(xmlAttrString(finish, "class", ""), "check_elements");
    EXPECT_EQ(xmlAttrString(finish, "elements", ""), "Human");
    LogicCondition commands;
    commands.loadCommands(finish);
    Names words;
    // Flattens a command to its name and first parameter: "unlock" with "main_game_2" becomes
    // "unlock main_game_2", while "complete" has no parameter and stands alone. Further parameters
    // are left out of the comparison.
    for (const Command& command : commands.getCommands())
        words.push_back(command.cmd + (command.params.empty() ? "" : " " + command.params[0]));
    // Vectors compare in order, so this fixes the sequence as well as the set of commands, from
    // "complete" first to "next_episode" last.
    EXPECT_EQ(words, (Names{"complete", "unlock main_game_2", "unlock quest_1",
                            "inherit_progress main_game_1,main_game_2", "show_teaser teasers/main_game_1_end.xml",
                            "next_episode main_game_2"}));
}

TEST_F(SampleBundleTest, QuestPuzzleAndSaveNames)
{
    const LogicEpisode& quest = episode("quest_1");
    EXPECT_EQ(quest.getGameType(), "quest");
    EXPECT_TRUE(quest.getReactionList().isCsv());
    EXPECT_FALSE(quest.getReactionList().getReactionSet().empty());

    // Found by game type rather than by name, so the puzzle package may be renamed freely. With
    // several puzzles the last one listed is checked.
    const LogicEpisode* puzzle = nullptr;
    for (const std::string& name : game_.getPackageNames())
        if (episode(name).getGameType() == "puzzle")
            puzzle = game_.getEpisode(name);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(puzzle->getStartElements().empty());
    for (const std::string& start : puzzle->getStartElements())
        EXPECT_GE(puzzle->getElementList().findElement(start)->getCount(), 2) << start;
    // The target must be an element of the puzzle's own list, or there would be nothing to aim
    // for.
    EXPECT_NE(puzzle->getElementList().findElement(puzzle->getParameter("targetElement")), nullptr);

    std::set<std::string> saves;
    for (const std::string& name : game_.getPackageNames()) {
        const std::string& save = episode(name).getSaveName();
        EXPECT_TRUE(LogicEpisode::isPlainFileName(save)) << name;
        // insert reports false in second when the name is already there, so the package reported
        // is the later of the two that share a save name.
        EXPECT_TRUE(saves.insert(save).second) << name << " shares " << save;
    }
}

TEST_F(SampleBundleTest, EveryElementAndGroupHasAPictureInEveryResolution)
{
    namespace fs = std::filesystem;
    // Gathered over all packages first, because the picture sheets are shared by them: each sheet
    // below has to cover the whole union.
    NameSet elements;
    NameSet groups;
    for (const std::string& name : game_.getPackageNames()) {
        for (const auto& entry : episode(name).getElementList().getMap()) {
            elements.insert(entry.first);
            groups.insert(entry.second.getGroup());
        }
    }
    // Cell size by resolution folder: 48 px at pixel scale 1, 96 px at scale 2.
    const std::map<std::string, int> cells = {{"1024x768", 48}, {"2048x1536", 96}, {"640x1136", 96}};
    // The loop below visits the listed folders, so a resolution folder added to the bundle but not
    // to this table would go unchecked without this test.
    for (const fs::directory_entry& folder : fs::directory_iterator(bundlePath("resolution")))
        EXPECT_EQ(cells.count(folder.path().filename().string()), 1u) << folder.path() << " has no pictures";
    for (const auto& [folder, cell] : cells) {
        for (const char* kind : {"elements", "groups"}) {
            SCOPED_TRACE(folder + "/" + kind);
            // Two forms of the same place: pngSize opens its file directly and needs the full
            // path, while readBundleFile puts the bundle folder in front by itself and takes the
            // relative one.
            std::string base = bundlePath("resolution/" + folder + "/" + kind + "/");
            TiXmlDocument document;
            std::string file = "resolution/" + folder + "/" + kind + "/" + kind + ".xml";
            ASSERT_TRUE(xmlParseDocument(document, readBundleFile(file)));
            const TiXmlElement* background = document.FirstChildElement("Background");
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(xmlAttrInt(background->FirstChildElement("Size"), "width", 0), cell);
            EXPECT_EQ(xmlAttrInt(background->FirstChildElement("Size"), "height", 0), cell);
            NameSet pictured;
            for (const TiXmlElement* layer = background->FirstChildElement("Layer"); layer != nullptr;
                 layer = layer->NextSiblingElement("Layer")) {
                std::string name = xmlAttrString(layer, "name", "");
                pictured.insert(name);
                std::string sheet = base + xmlAttrString(layer, "path", "");
                auto [width, height] = pngSize(sheet);
                // x and y count cells, not pixels, and start at 0. A picture at x = 2 in a sheet
                // of 48 px cells ends at 48 * 3 = 144, so the sheet must be at least 144 px wide.
                // An unreadable sheet has size 0 and fails for such a cell.
                EXPECT_GE(width, uint32_t(cell * (xmlAttrInt(layer, "x", -1) + 1))) << name;
                EXPECT_GE(height, uint32_t(cell * (xmlAttrInt(layer, "y", -1) + 1))) << name;
                if (std::string(kind) == "groups") {
                    EXPECT_EQ(xmlAttrString(layer, "bgcolor", "").size(), 8u) << name;
                }
            }
            // Looks one way only: a required name without a picture fails, while a picture that no
            // package uses is allowed.
            for (const std::string& name : std::string(kind) == "groups" ? groups : elements)
                EXPECT_EQ(pictured.count(name), 1u) << name;
        }
    }
}

namespace {

// The names a language's "interface.xml" shows, by key, without the break
// marks ("Hu|man" shows as "Human"); empty when the table cannot be read.
std::map<std::string, std::string> shownNames(const std::string& language)
{
    std::map<std::string, std::string> shown;
    TiXmlDocument document;
    if (!xmlParseDocument(document, readBundleFile("localization/" + language + "/interface.xml")))
        return shown;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String")) {
        // GetText gives null for an element without text, and a std::string must not be built from
        // null. Such an entry is kept with an empty name.
        std::string text = e->GetText() != nullptr ? e->GetText() : "";
        text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
        // If a key appears twice, the later entry replaces the earlier one.
        shown[xmlAttrString(e, "name", "")] = text;
    }
    return shown;
}

} // namespace

// Every element and group of every package is named in Russian: the
// encyclopedia sorts and files the names by their Russian first letter.
TEST_F(SampleBundleTest, EveryElementAndGroupHasARussianName)
{
    NameSet names;
    for (const std::string& name : game_.getPackageNames()) {
        for (const auto& entry : episode(name).getElementList().getMap()) {
            names.insert(entry.first);
            names.insert(entry.second.getGroup());
        }
    }
    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document, readBundleFile("localization/RU/interface.xml")));
    NameSet named;
    // An entry counts as named when it has text and that text differs from its key. One that
    // merely repeats the internal name is treated as untranslated.
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String"))
        if (e->GetText() != nullptr && xmlAttrString(e, "name", "") != e->GetText())
            named.insert(xmlAttrString(e, "name", ""));
    for (const std::string& name : names)
        EXPECT_EQ(named.count(name), 1u) << name << " has no Russian name";
}

// Every element is named in English as the content table names it ("White
// Russian", not its internal name "White russian"); a name's break marks
// ("Hu|man") are not shown.
TEST_F(SampleBundleTest, EveryElementHasTheEnglishNameOfTheContentTable)
{
    const std::map<std::string, std::string> shown = shownNames("EN");
    ASSERT_FALSE(shown.empty());
    // Read from the source tree, not from the bundle: the table is the reference that the bundle's
    // names are held against.
    std::ifstream table(BuildPaths::sourceDir() + "/tools/content/elements.csv");
    std::string line;
    ASSERT_TRUE(std::getline(table, line)) << "no content table";
    // rfind with position 0 tests for a prefix. It pins the column order that the cell numbers
    // below rely on: name is cell 0 and en is cell 4.
    ASSERT_EQ(line.rfind("name,group,packages,flags,en,", 0), 0u) << line;
    size_t rows = 0;
    while (std::getline(table, line)) {
        // Starts with one empty cell, so a line with n commas gives n + 1 cells: "a,,b" becomes
        // "a", "" and "b". Quotes have no special meaning here.
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        ASSERT_GE(cells.size(), 5u) << line;
        auto found = shown.find(cells[0]);
        // A key that the interface table lacks is taken to show as its internal name, so such an
        // element passes when the table's English name is that same name.
        EXPECT_EQ(found != shown.end() ? found->second : cells[0], cells[4]) << cells[0];
        ++rows;
    }
    // Guards against an empty or cut-off table, for which the loop would pass without comparing
    // much.
    EXPECT_GT(rows, 70u);
}

// A present named after an element ("Philosophers stone present") shows that
// element's name as the element shows it, in both languages: "Philosopher's
// Stone present", «Философский камень в подарок».
TEST_F(SampleBundleTest, APresentNamedAfterAnElementShowsThatElementsName)
{
    NameSet elements;
    for (const std::string& name : game_.getPackageNames()) {
        const NameSet names = elementNames(episode(name));
        elements.insert(names.begin(), names.end());
    }
    const std::string suffix = " present";
    for (const char* language : {"EN", "RU"}) {
        const std::map<std::string, std::string> table = shownNames(language);
        ASSERT_FALSE(table.empty()) << language;
        // A name the table does not hold shows as it is.
        auto shown = [&table](const std::string& name) {
            auto found = table.find(name);
            // Both branches are strings and the lambda returns by value, so the caller gets its
            // own copy.
            return found != table.end() ? found->second : name;
        };
        size_t presents = 0;
        for (const std::string& name : elements) {
            // The length test comes first because size() is unsigned: subtracting the suffix
            // length from a shorter name would wrap round to a huge position. It also drops a name
            // that is nothing but the suffix.
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            // "Philosophers stone present" has 26 characters and the suffix, with its leading
            // space, 8, which leaves the 18 of "Philosophers stone".
            const std::string element = name.substr(0, name.size() - suffix.size());
            // A present whose remaining name is no element has nothing to agree with and is not
            // counted.
            if (elements.count(element) == 0)
                continue;
            ++presents;
            // The shown name of the present must begin with the shown name of the element;
            // whatever follows, such as the words for "present", is left to the language.
            EXPECT_EQ(shown(name).rfind(shown(element), 0), 0u)
                << language << ": " << name << " shows \"" << shown(name) << "\", not the name \"" << shown(element)
                << "\"";
        }
        // Keeps the test from passing on nothing, should the suffix or the element names change so
        // that no pair is found.
        EXPECT_GE(presents, 7u) << language;
    }
}
