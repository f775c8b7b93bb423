// End-to-end runs of the desktop program's "react" script line over the sample
// bundle: the trace, the package save and the discovered-element registry,
// also after a restart and after a kill in the middle of a burst.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <ostream>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// What the tests compare of a save or registry file.
struct SavedElement {
    // A value the file does not give is stored as "-", so a missing attribute or child shows up in
    // a comparison as a difference and not as an empty match.
    std::string name;
    std::string count;
    std::string initial;
    std::string final; // "Final" text
    std::string hasPair;

    // The fields are compared as text, exactly as the file spells them, so "1" and "01" would
    // count as different.
    bool operator==(const SavedElement& other) const
    {
        return name == other.name && count == other.count && initial == other.initial && final == other.final &&
               hasPair == other.hasPair;
    }
};

// GoogleTest finds this operator through the argument's type and uses it to print readable
// elements when a comparison of two lists fails.
std::ostream& operator<<(std::ostream& out, const SavedElement& e)
{
    return out << e.name << " count " << e.count << " initial " << e.initial << " final " << e.final << " pair "
               << e.hasPair;
}

// Accepts a null element, so callers can pass the result of a FirstChildElement lookup straight
// in. A missing element and a missing attribute both give "-".
std::string attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "-";
}

// GetText returns null for a child that is empty or does not start with text. That case gives "-"
// too, just like a missing child.
std::string childText(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr;
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : "-";
}

// Keeps the order of the file, so the tests that compare whole lists also check the order in which
// the program writes its elements. A null list gives an empty result.
std::vector<SavedElement> savedElements(const TiXmlElement* list)
{
    std::vector<SavedElement> out;
    for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
         e = e->NextSiblingElement("Element"))
        out.push_back({attribute(e, "name"), attribute(e, "count"), attribute(e, "initial"), childText(e, "Final"),
                       childText(e, "HasPair")});
    return out;
}

// "Steam 2 0": name, count and initial of each element, without the marks,
// which a package recomputes when it loads.
Names countsOf(const std::vector<SavedElement>& elements)
{
    Names out;
    for (const SavedElement& e : elements)
        out.push_back(e.name + " " + e.count + " " + e.initial);
    return out;
}

// Neither sorts nor drops duplicates: an element written twice appears twice here and breaks a
// comparison with an expected list.
Names namesOf(const std::vector<SavedElement>& elements)
{
    Names names;
    for (const SavedElement& e : elements)
        names.push_back(e.name);
    return names;
}

// "Earth,Fire 1": the sources of each reaction of a list, with its count when
// it has one.
Names reactionsOf(const TiXmlElement* list)
{
    Names out;
    for (const TiXmlElement* r = list != nullptr ? list->FirstChildElement("Reaction") : nullptr; r != nullptr;
         r = r->NextSiblingElement("Reaction")) {
        // Stays empty when the reaction has no "Source" child. The names are joined in file order,
        // so "Fire,Water" and "Water,Fire" would be different results.
        std::string sources;
        const TiXmlElement* source = r->FirstChildElement("Source");
        for (const TiXmlElement* e = source != nullptr ? source->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            sources += (sources.empty() ? "" : ",") + attribute(e, "name");
        out.push_back(r->Attribute("count") != nullptr ? sources + " " + r->Attribute("count") : sources);
    }
    return out;
}

// A parsed file of the documents folder; the root is null when it does not parse.
class XmlFile {
public:
    // The result of Parse is not checked here; a failure shows through root() and rootName(). The
    // element pointers belong to document_, so they are valid only as long as this object lives.
    explicit XmlFile(const std::string& path) { document_.Parse(TempDir::read(path).c_str()); }
    const TiXmlElement* root() const { return document_.RootElement(); }
    // The parentheses cannot occur in an XML element name, so "(none)" is never confused with a
    // real root.
    std::string rootName() const { return root() != nullptr ? root()->ValueStr() : "(none)"; }

private:
    TiXmlDocument document_;
};

// A package save, read once on construction. It keeps that state even when the program rewrites
// the file later, which lets a test hold the save from before a restart against a new Package from
// after it.
struct Package {
    explicit Package(const std::string& path) : file(path) {}
    std::vector<SavedElement> elements() const
    {
        return savedElements(file.root() != nullptr ? file.root()->FirstChildElement("ElementList") : nullptr);
    }
    Names reactions(const char* list) const
    {
        return reactionsOf(file.root() != nullptr ? file.root()->FirstChildElement(list) : nullptr);
    }
    XmlFile file;
};

// Lines of the trace that begin with a prefix.
Names traceLines(const std::string& trace, const std::string& prefix)
{
    Names out;
    // With a start position of 0, rfind tries the beginning of the line and nothing else, so a
    // prefix found further along does not count.
    for (const std::string& line : lines(trace))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

std::string scriptArgs(const std::string& docs, const std::string& script, const std::string& trace)
{
    // The paths go in without quotes, and the kill test hands this text to a shell, so the paths
    // must hold no spaces. Each step advances the program by 16 milliseconds: "wait 1000" in a
    // script covers 16 seconds.
    return "--headless --fixed-step 16 --documents " + docs + " --script " + script + " --trace " + trace;
}

// The "completed" of each command of a condition of a package save's "Actions".
Names savedDone(const XmlFile& save, const std::string& condition)
{
    // The order is that of the commands in the file, so a result such as 1, 1, 0 shows how far the
    // condition's script got. An unknown condition gives an empty list, and a command without the
    // attribute gives "-".
    Names done;
    const TiXmlElement* actions = save.root() != nullptr ? save.root()->FirstChildElement("Actions") : nullptr;
    for (const TiXmlElement* c = actions != nullptr ? actions->FirstChildElement("Condition") : nullptr; c != nullptr;
         c = c->NextSiblingElement("Condition"))
        if (attribute(c, "id") == condition)
            for (const TiXmlElement* command = c->FirstChildElement("Command"); command != nullptr;
                 command = command->NextSiblingElement("Command"))
                done.push_back(attribute(command, "completed"));
    return done;
}

// The packages whose save must exist after a start, whether they were played or not.
const std::string kPackageSaves[] = {"main_game_1_save.xml", "main_game_2_save.xml", "main_game_3_save.xml",
                                     "main_game_4_save.xml", "quest_1_save.xml",     "puzzle_1_save.xml"};
// The four starting elements and the three that the first test makes, in alphabetical order. The
// test compares them by position with the registry, so the order matters.
const Names kSevenElements = {"Air", "Earth", "Fire", "Lava", "Sea", "Steam", "Water"};

} // namespace

TEST(ReactScript, PlaysReactionsIntoTheSaveAndTheRegistry)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    // The first two lines are one pair in both orders and must add to the same reaction. Water
    // with itself is a valid pair, Lava with itself makes nothing, and Life has not been opened
    // yet, so the last line is turned down before any reaction.
    dir.write("s.txt", "react main_game_1 Water Fire\n"
                       "react main_game_1 Fire Water\n"
                       "react main_game_1 Fire Earth\n"
                       "react main_game_1 Water Water\n"
                       "react main_game_1 Lava Lava\n"
                       "react main_game_1 Fire Life\n"
                       "wait 2\n"
                       "quit\n");
    ProgramRun run = runProgram(dir, scriptArgs(docs, dir.file("s.txt"), dir.file("t.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    EXPECT_EQ(traceLines(trace, "react "), (Names{
                                               "react main_game_1 Water Fire made Steam",
                                               "react main_game_1 Fire Water made Steam",
                                               "react main_game_1 Fire Earth made Lava",
                                               "react main_game_1 Water Water made Sea",
                                               "react main_game_1 Lava Lava none",
                                               "react main_game_1 Fire Life not_ready",
                                           }))
        << trace;
    // The sources are in alphabetical order whatever order the script used, and the 2 is the
    // running count after the second Steam.
    EXPECT_NE(traceLine(trace, "event event_element_reaction main_game_1 Fire,Water Steam 2"), std::string::npos)
        << trace;
    EXPECT_NE(traceLine(trace, "event event_element_opened main_game_1 Steam"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("event_element_absolutely_new_discovered"), std::string::npos) << trace;

    Package save(docs + "/main_game_1_save.xml");
    // Starting elements have initial 1 and a count of 1. Made elements have initial 0 and count
    // how often they were made: Steam 2 for its two reactions, Lava and Sea 1 each.
    EXPECT_EQ(countsOf(save.elements()),
              (Names{"Air 1 1", "Earth 1 1", "Fire 1 1", "Lava 1 0", "Sea 1 0", "Steam 2 0", "Water 1 1"}));
    // This list is ordered by source names and carries counts, while LastReactions below follows
    // the order of play without counts and holds Fire,Water once although it was played twice.
    EXPECT_EQ(save.reactions("AllReactions"), (Names{"Earth,Fire 1", "Fire,Water 2", "Water,Water 1"}));
    EXPECT_EQ(save.reactions("LastReactions"), (Names{"Fire,Water", "Earth,Fire", "Water,Water"}));

    XmlFile registry(docs + "/opened_elements_save.xml");
    ASSERT_EQ(registry.rootName(), "Elements");
    // The registry has its elements directly under the root, so the root itself serves as the
    // list; a package save keeps them one level deeper, in "ElementList".
    std::vector<SavedElement> registered = savedElements(registry.root());
    EXPECT_EQ(namesOf(registered), kSevenElements);
    for (const SavedElement& e : registered) {
        EXPECT_EQ(e.count, "1") << e.name << ": copied when first opened";
        EXPECT_EQ(e.final, "0") << e.name;
        EXPECT_EQ(e.hasPair, "1") << e.name;
    }
    XmlFile quests(docs + "/quest_opened_elements_save.xml");
    ASSERT_EQ(quests.rootName(), "Quests");
    // FirstChild would also return a text or comment node, so this asks for a root with nothing in
    // it: no quest has been unlocked in this run.
    EXPECT_EQ(quests.root()->FirstChild(), nullptr);

    // A restart reads everything back and writes the same.
    dir.write("again.txt", "wait 3\n"
                           "react main_game_1 \"White russian\" Fire\n"
                           "quit\n");
    run = runProgram(dir, scriptArgs(docs, dir.file("again.txt"), dir.file("t2.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(traceLines(TempDir::read(dir.file("t2.txt")), "react "),
              Names{"react main_game_1 \"White russian\" Fire not_ready"});
    Package again(docs + "/main_game_1_save.xml");
    // The left side is read from disk after the restart; the right side still holds the document
    // parsed before it.
    EXPECT_EQ(countsOf(again.elements()), countsOf(save.elements()));
    EXPECT_EQ(again.reactions("AllReactions"), save.reactions("AllReactions"));
    EXPECT_EQ(again.reactions("LastReactions"), save.reactions("LastReactions"));
    // Here the marks are compared as well as the counts. The temporary XmlFile lives until the end
    // of the statement, and savedElements copies its strings out before that.
    EXPECT_EQ(savedElements(XmlFile(docs + "/opened_elements_save.xml").root()), registered);
    EXPECT_EQ(XmlFile(docs + "/quest_opened_elements_save.xml").rootName(), "Quests");
}

TEST(ReactScript, KilledInABurstLeavesWholeFiles)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    const char* const pairs[3][2] = {{"Water", "Fire"}, {"Fire", "Earth"}, {"Water", "Water"}};
    std::string burst;
    // The three pairs take turns, so 300 lines give 100 of each, and a kill at any point finds
    // their counts close together.
    for (int i = 0; i < 300; ++i)
        burst += std::string("react main_game_1 ") + pairs[i % 3][0] + " " + pairs[i % 3][1] + "\n";
    dir.write("burst.txt", burst);
    const std::string tracePath = dir.file("t.txt");

    // The test starts the program itself because it needs the process id to kill it in the middle
    // of the run.
    pid_t child = fork();
    if (child == 0) {
        // Both the shell's "exec" and env replace their own process, so the program keeps the id
        // that fork returned. Without the "exec", SIGKILL could hit the shell and leave the
        // program running and writing.
        execl("/bin/sh", "sh", "-c",
              ("exec env " + kEnv + kProgram + " " + scriptArgs(docs, dir.file("burst.txt"), tracePath) +
               " >/dev/null 2>&1")
                  .c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child at once, without running the exit
        // handlers or flushing the buffers it copied from the test process.
        _exit(127);
    }
    bool killed = false;
    // Polls the growing trace about once a millisecond, for at least a minute if nothing happens.
    // Fifty of 300 reactions are enough to have saves under way while many are still to come.
    for (int i = 0; i < 60000; ++i) {
        if (traceLines(TempDir::read(tracePath), "react ").size() >= 50) {
            killed = kill(child, SIGKILL) == 0;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            // waitpid has already collected the child, so its id may be reused; -1 keeps the code
            // below from waiting for it again.
            child = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Besides collecting the child, this makes sure the process is gone before its files are read,
    // so nothing changes under the checks.
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(killed) << "the run ended before it traced 50 reactions";

    // Every file is whole: old or new content, never torn.
    std::map<std::string, std::string> roots;
    for (const auto& entry : std::filesystem::directory_iterator(docs)) {
        std::string name = entry.path().filename().string();
        // The size test comes first because size() - 4 would wrap around for a shorter name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            roots[name] = XmlFile(entry.path().string()).rootName();
    }
    // Temporary files end in a random suffix: every ".xml" is a whole state
    // file, the packages' and the registry's with their own roots.
    for (const auto& [name, root] : roots) {
        EXPECT_NE(root, "(none)") << name;
        const std::string* end = std::end(kPackageSaves);
        bool packageSave = std::find(std::begin(kPackageSaves), end, name) != end;
        if (name == "opened_elements_save.xml") {
            EXPECT_EQ(root, "Elements");
        } else if (name == "quest_opened_elements_save.xml") {
            EXPECT_EQ(root, "Quests");
        } else if (packageSave) {
            EXPECT_EQ(root, "Save") << name;
        }
    }
    for (const std::string& save : kPackageSaves)
        EXPECT_EQ(roots.count(save), 1u) << save;
    // Each line must be a key, a space and a value. A line cut off inside its key has no space,
    // and a space at position 0 would mean that the key is missing.
    for (const std::string& line : lines(TempDir::read(docs + "/config.txt"))) {
        size_t space = line.find(' ');
        EXPECT_TRUE(space != std::string::npos && space > 0) << line;
    }

    // Each reaction's trace line follows its save: the save holds at least as
    // many as the trace, and at most the one the kill interrupted.
    const std::string trace = TempDir::read(tracePath);
    Names all = Package(docs + "/main_game_1_save.xml").reactions("AllReactions");
    // Pairs the spelling of the save with that of the trace: the save orders the sources by name,
    // the trace repeats the script, so "Fire,Water" belongs to "Water Fire".
    const std::pair<const char*, const char*> counted[] = {
        {"Fire,Water", "react main_game_1 Water Fire made"},
        {"Earth,Fire", "react main_game_1 Fire Earth made"},
        {"Water,Water", "react main_game_1 Water Water made"},
    };
    size_t madeLines = 0;
    for (const auto& [sources, prefix] : counted) {
        long made = static_cast<long>(traceLines(trace, prefix).size());
        madeLines += static_cast<size_t>(made);
        long saved = 0;
        for (const std::string& entry : all)
            if (entry.rfind(std::string(sources) + " ", 0) == 0)
                saved = std::atol(entry.c_str() + std::string(sources).size() + 1);
        EXPECT_GE(saved, made) << sources;
        // With 17 traced reactions the save may hold 17 or 18: the 18th was saved, but the kill
        // came before its trace line.
        EXPECT_LE(saved, made + 1) << sources;
    }
    // The polling loop counted react lines with any outcome. This requires that at least 50 of
    // them made something, so the comparisons above cannot pass on zeros alone.
    EXPECT_GE(madeLines, 50u);

    // A restart registers every element of the save.
    dir.write("after.txt", "wait 3\nquit\n");
    ProgramRun run = runProgram(dir, scriptArgs(docs, dir.file("after.txt"), dir.file("t2.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    Names registered = namesOf(savedElements(XmlFile(docs + "/opened_elements_save.xml").root()));
    // Checks one direction: an element of the save must be in the registry, even if the kill fell
    // between the writing of the two files.
    for (const std::string& name : namesOf(Package(docs + "/main_game_1_save.xml").elements()))
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
}

TEST(ReactScript, StartUpWritesEverySaveAndTheLightEditionRefusesWithoutLight)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    // No script here; the frame count ends the run, so whatever is in the folder comes from
    // start-up alone.
    ProgramRun run = runProgram(dir, "--headless --frames 120 --documents " + docs);
    ASSERT_EQ(run.code, 0) << run.err;
    for (const std::string& save : kPackageSaves)
        EXPECT_EQ(XmlFile(docs + "/" + save).rootName(), "Save") << save;
    EXPECT_EQ(namesOf(savedElements(XmlFile(docs + "/opened_elements_save.xml").root())),
              (Names{"Air", "Earth", "Fire", "Water"}));

    // A free-to-play copy of the bundle with little light left.
    const std::string bundle = f2pBundle(dir);
    ASSERT_FALSE(bundle.empty());
    const std::string f2pDocs = dir.file("E");
    // The stamp of a light that is coming back: without one, the first tick of
    // the light timer (the first frame after a long set-up may carry it) would
    // fill the light.
    dir.write("E/config.txt", "initgame_params_light_power 5\nlight_timer " + std::to_string(std::time(nullptr)) + "\n");
    dir.write("s.txt", "react main_game_1 Water Fire\nwait 2\nquit\n");
    run = runProgram(dir, "--bundle " + bundle + " " + scriptArgs(f2pDocs, dir.file("s.txt"), dir.file("t.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(traceLines(TempDir::read(dir.file("t.txt")), "react "),
              Names{"react main_game_1 Water Fire no_light"});
    // A refused reaction must leave no entry in the save, and the light below must still be the 5
    // set beforehand, neither spent nor refilled.
    EXPECT_TRUE(Package(f2pDocs + "/main_game_1_save.xml").reactions("AllReactions").empty());
    EXPECT_EQ(configValue(TempDir::read(f2pDocs + "/config.txt"), "initgame_params_light_power"), "5");
}

TEST(ReactScript, MakingTheLastElementFinishesThePackage)
{
    TempDir dir;
    const std::string docs = dir.file("D");
    // A chain in which the order counts: Sea, Energy and Life must each be made before a later
    // line uses them, or that line would be not_ready and Human would not be reached.
    dir.write("s.txt", "react main_game_1 Water Water\n"
                       "react main_game_1 Fire Air\n"
                       "react main_game_1 Sea Energy\n"
                       "react main_game_1 Life Earth\n"
                       "wait 3\n"
                       "quit\n");
    ProgramRun run = runProgram(dir, scriptArgs(docs, dir.file("s.txt"), dir.file("t.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    // The position of this line is passed to the searches below, so the completion and unlock
    // events must come after the reaction that causes them.
    size_t last = traceLine(trace, "react main_game_1 Life Earth made Human");
    ASSERT_NE(last, std::string::npos) << trace;
    for (const char* line : {"event event_game_complete main_game_1", "event e_game_unlocked main_game_2",
                             "event e_game_unlocked quest_1"})
        EXPECT_NE(traceLine(trace, line, last), std::string::npos) << line << "\n" << trace;

    // The end script ran up to its teaser, which waits for its screen; each
    // done flag is saved.
    const XmlFile first(docs + "/main_game_1_save.xml");
    EXPECT_EQ(attribute(first.root(), "completed"), "1");
    // One entry for each command, in order: the first four are done, the last two are still open.
    EXPECT_EQ(savedDone(first, "check_finish"), (Names{"1", "1", "1", "1", "0", "0"}));
    // The next package starts with everything the first one opened.
    std::vector<SavedElement> opened = Package(docs + "/main_game_1_save.xml").elements();
    std::vector<SavedElement> inherited = Package(docs + "/main_game_2_save.xml").elements();
    for (const SavedElement& element : opened) {
        auto found = std::find_if(inherited.begin(), inherited.end(),
                                  [&element](const SavedElement& e) { return e.name == element.name; });
        // Has to be an ASSERT: the next line reads through the iterator, which must not be the
        // end.
        ASSERT_NE(found, inherited.end()) << element.name;
        // Elements made in the first package have initial 0 there, but the second package must
        // treat them as starting elements.
        EXPECT_EQ(found->initial, "1") << element.name;
    }
    const XmlFile quests(docs + "/quest_opened_elements_save.xml");
    ASSERT_EQ(quests.rootName(), "Quests");
    // Unlike the empty root of the first test, the file now has a section, because finishing the
    // package unlocked quest_1.
    const TiXmlElement* quest = quests.root()->FirstChildElement("Elements");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(attribute(quest, "name"), "quest_1");

    // A restart keeps all of it and does not finish the package again.
    dir.write("again.txt", "wait 3\nquit\n");
    run = runProgram(dir, scriptArgs(docs, dir.file("again.txt"), dir.file("t2.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string again = TempDir::read(dir.file("t2.txt"));
    // Searches the whole trace for the bare event name, so completion of any package would fail
    // the test.
    EXPECT_EQ(again.find("event_game_complete"), std::string::npos) << again;
    const XmlFile restarted(docs + "/main_game_1_save.xml");
    EXPECT_EQ(attribute(restarted.root(), "completed"), "1");
    EXPECT_EQ(savedDone(restarted, "check_finish"), (Names{"1", "1", "1", "1", "0", "0"}));
    // inherited was read before the restart, so this shows that the elements were not handed over
    // a second time and their counts did not grow.
    EXPECT_EQ(countsOf(Package(docs + "/main_game_2_save.xml").elements()), countsOf(inherited));
    EXPECT_EQ(attribute(XmlFile(docs + "/quest_opened_elements_save.xml").root()->FirstChildElement("Elements"),
                        "name"),
              "quest_1");
}

TEST(ReactScript, FreeToPlayLightFillsOnceAndStaysFull)
{
    TempDir dir;
    const std::string bundle = f2pBundle(dir);
    ASSERT_FALSE(bundle.empty());
    const std::string docs = dir.file("D");
    // 16 seconds after set-up: three ticks of the light timer. The steps are
    // counted by the script, which starts once set-up is over, since a slow
    // set-up can take any number of steps.
    dir.write("s.txt", "wait 1000\nquit\n");
    ProgramRun run = runProgram(dir, "--bundle " + bundle + " " + scriptArgs(docs, dir.file("s.txt"), dir.file("t.txt")));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(dir.file("t.txt"));
    // The first tick fills the light and reports it; the later ticks find it full and must stay
    // silent, so three ticks give one event.
    EXPECT_EQ(traceLines(trace, "event pentagram_power_changed").size(), 1u) << trace;
    EXPECT_EQ(configValue(TempDir::read(docs + "/config.txt"), "initgame_params_light_power"), "100");
}
