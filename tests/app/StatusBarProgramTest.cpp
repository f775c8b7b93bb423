// End to end: the phone groups screen's counters blink on
// "event_update_statusbar"; the log lists reactions and a recharged hint by
// time; the episode tree shows the artifacts box for a locked episode and
// skipping it for mana opens and plays the episode.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "core/Device.h"
#include "model/GameFlow.h"
#include "platform/ios/iOSDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main chain's counts of the sample bundle up to the package, start
// elements included, as a fresh player has them.
GameFlow::Counts sampleChainCounts(const std::string& package)
{
    TempDir documents;
    // The device is installed before the Application is built and taken away only after the inner
    // block has destroyed it, so it is there for the application's whole life.
    Device::setInstance(new iOSDevice(documents.path()));
    GameFlow::Counts counts;
    {
        Application application;
        application.setDataRoot(BuildPaths::bundleDir());
        application.setDocumentsRoot(documents.path());
        application.createConfig();
        Application::setInstance(&application);
        application.getGameFlow()->load();
        counts = application.getGameFlow()->countMainChainElements(package, true);
        // `application` is a local of this block, so the global pointer is cleared before it would
        // be left dangling.
        Application::setInstance(nullptr);
    }
    Device::setInstance(nullptr);
    return counts;
}

// The English text of a key of the sample's string tables.
std::string englishText(const std::string& file, const std::string& key)
{
    TiXmlDocument document;
    const std::string path = BuildPaths::bundleDir() + "/localization/EN/" + file;
    // An unreadable file gives the same "" as an unknown key. Callers therefore check that the
    // text is not empty, since two empty strings would compare equal.
    if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
        return "";
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("String"); e != nullptr;
         e = e->NextSiblingElement("String")) {
        if (e->Attribute("name") != nullptr && key == e->Attribute("name"))
            return e->GetText() != nullptr ? e->GetText() : "";
    }
    return "";
}

// The colour "AARRGGBB" of a dump line as a number.
unsigned dumpColor(const std::string& line)
{
    // std::stoul is used because a colour such as "ffffffff" is too large for an int. It throws
    // when the text has no hex digit to start with.
    return static_cast<unsigned>(std::stoul(dumpField(line, "color"), nullptr, 16));
}

// The section of a dump that starts with the line `header` (up to the next
// line without indentation).
std::string dumpSection(const std::string& dump, const std::string& header)
{
    std::string out;
    bool inside = false;
    for (const std::string& line : lines(dump)) {
        // Each unindented line decides anew whether the lines after it are wanted. The header must
        // match as a whole line and is not itself copied, and a second section with the same
        // header would be appended to the first.
        if (!line.empty() && line[0] != ' ')
            inside = line == header;
        else if (inside)
            out += line + "\n";
    }
    return out;
}

TEST(StatusBarProgram, CountersShowTheChainAndBlinkRedAfterTheUpdateEvent)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    std::filesystem::create_directories(docs);
    // The three dumps stand for before, during and after the blink: a.txt is written before the
    // event, b.txt one wait after it, and c.txt after a further wait of 80, by which time the
    // colour must be back.
    const std::string script = dir.write("s.txt", "wait 12\n"
                                                  "cmd - play_episode main_game_1\n"
                                                  "wait 30\n"
                                                  "cmd - game_layout\n"
                                                  "wait 40\n"
                                                  "dump " + docs + "/a.txt\n"
                                                  "event event_update_statusbar\n"
                                                  "wait 1\n"
                                                  "dump " + docs + "/b.txt\n"
                                                  "wait 80\n"
                                                  "dump " + docs + "/c.txt\n"
                                                  "quit\n");
    ProgramRun run = runProgram(dir, "--headless --profile phone --fixed-step 20 --documents " + docs +
                                         " --script " + script);
    ASSERT_EQ(run.code, 0) << run.err;

    // The expected numbers are worked out in this process from the sample bundle, so the test
    // holds no fixed counts that a change to the sample would make stale.
    const GameFlow::Counts expected = sampleChainCounts("main_game_1");
    // The search is limited to the groups screen's section, so a widget called "elements" on
    // another screen cannot be taken for this one.
    const std::string a = widgetLine(dumpSection(TempDir::read(docs + "/a.txt"), "screen Groups"), "elements");
    ASSERT_NE(a.find("StatusBarElements"), std::string::npos) << a;
    EXPECT_EQ(dumpField(a, "opened"), std::to_string(expected.first)) << a;
    EXPECT_EQ(dumpField(a, "total"), std::to_string(expected.second)) << a;
    EXPECT_EQ(dumpField(a, "color"), "ffffffff");

    const unsigned b = dumpColor(widgetLine(TempDir::read(docs + "/b.txt"), "elements"));
    // The number is 0xAARRGGBB, so a shift by 16 leaves red in the low byte and a shift by 8
    // leaves green. For example 0xffff1010 gives 0xff, 0x10 and 0x10, which passes: red must be
    // full, while green and blue may reach 0x20, as the blink need not be at its peak in this
    // dump.
    EXPECT_EQ((b >> 16) & 0xFF, 0xFFu);
    EXPECT_LE((b >> 8) & 0xFF, 0x20u);
    EXPECT_LE(b & 0xFF, 0x20u);
    EXPECT_EQ(dumpField(widgetLine(TempDir::read(docs + "/c.txt"), "elements"), "color"), "ffffffff");
}

TEST(StatusBarProgram, LogListsReactionsAndTheRechargedHintByTime)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    std::filesystem::create_directories(docs);
    // Written before the program starts, so the run begins with this value at 0. The
    // "HINT_RECHARGED" notice is then expected between the two reactions.
    dir.write("docs/config.txt", "initgame_params_hint1 0\n");
    const std::string script = dir.write("s.txt", "wait 3\n"
                                                  "react main_game_1 Water Fire\n"
                                                  "wait 70\n"
                                                  "react main_game_1 Earth Fire\n"
                                                  "cmd - layout Log\n"
                                                  "wait 3\n"
                                                  "dump " + docs + "/a.txt\n"
                                                  "quit\n");
    // The step is 1000 here against 20 in the other tests of this file, so that much program time
    // passes during "wait 70" and the recharge falls between the two reactions.
    ProgramRun run = runProgram(dir, "--headless --profile phone --fixed-step 1000 --documents " + docs +
                                         " --script " + script);
    ASSERT_EQ(run.code, 0) << run.err;

    // The items under the log, each with the element pictures and texts below it.
    struct Item {
        std::string kind;
        long long time = 0;
        std::vector<std::string> elements;
        std::string text;
    };
    std::vector<Item> items;
    // npos means that no item is open. Otherwise it is the indentation of the last item seen, and
    // deeper lines belong to that item.
    size_t itemIndent = std::string::npos;
    for (const std::string& line : lines(TempDir::read(docs + "/a.txt"))) {
        const size_t indent = indentOf(line);
        // The kind is the first word of the line. In "    ReactionLogItem time=5" the indent is 4
        // and the next space is at 19, so 15 characters are taken.
        const std::string kind = line.substr(indent, line.find(' ', indent) - indent);
        // Tested before the closing branch, because the next item usually stands at the same
        // indentation as the one before: it has to open a new entry and not merely end the old
        // one.
        if (kind == "ReactionLogItem" || kind == "NotificationLogItem") {
            itemIndent = indent;
            items.push_back(Item{kind, std::stoll(dumpField(line, "time")), {}, ""});
        } else if (itemIndent != std::string::npos && indent <= itemIndent) {
            // A line no deeper than the item ends it, so pictures and texts elsewhere in the dump
            // are not added to the last item.
            itemIndent = std::string::npos;
        } else if (itemIndent != std::string::npos && kind == "ElementImage") {
            items.back().elements.push_back(dumpField(line, "element"));
        } else if (itemIndent != std::string::npos && line.find("name=\"2\"") != std::string::npos) {
            const size_t text = line.find("text=\"");
            // The text runs from behind text=" (6 characters) to the last quote of the line, so
            // spaces and quotes inside it are kept. This relies on the text being the last quoted
            // value of its line.
            items.back().text = line.substr(text + 6, line.rfind('"') - text - 6);
        }
    }
    // Both reactions also make artifacts available, each announced once.
    const std::string artifactsText = englishText("artifacts.xml", "ARTIFACT_NOTIF_MSG");
    // With an empty text the filter below would count and remove notices that merely have no text.
    ASSERT_FALSE(artifactsText.empty());
    const auto artifactNotices = std::count_if(items.begin(), items.end(), [&](const Item& item) {
        return item.kind == "NotificationLogItem" && item.text == artifactsText;
    });
    EXPECT_EQ(artifactNotices, 2);
    // remove_if keeps the order of the items that stay, so the checks by index below still test
    // the order of the log.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Item& item) {
                                   return item.kind == "NotificationLogItem" && item.text == artifactsText;
                               }),
                items.end());
    // This has to stop the test on a wrong count, because the lines below index the first three
    // items directly.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, "ReactionLogItem");
    // The script named Water before Fire, but the item shows Fire first; the product comes last.
    EXPECT_EQ(items[0].elements, (std::vector<std::string>{"Fire", "Water", "Steam"}));
    EXPECT_EQ(items[1].kind, "NotificationLogItem");
    EXPECT_EQ(items[1].text, englishText("shop.xml", "HINT_RECHARGED"));
    // Without this a key missing from the string table would match a notice with an empty text.
    EXPECT_FALSE(items[1].text.empty());
    EXPECT_EQ(items[2].kind, "ReactionLogItem");
    EXPECT_EQ(items[2].elements, (std::vector<std::string>{"Earth", "Fire", "Lava"}));
    EXPECT_LT(items[0].time, items[1].time);
    EXPECT_LT(items[1].time, items[2].time);
}

// A copy of the sample bundle (links) whose "main_game_2" cannot be opened and
// needs one artifact.
std::string lockedEpisodeBundle(const TempDir& dir)
{
    namespace fs = std::filesystem;
    const std::string bundle = dir.file("bundle");
    // The path must be absolute: a relative link target is resolved from the folder the link is
    // in, not from the working directory.
    const fs::path source = fs::absolute(BuildPaths::bundleDir());
    fs::create_directories(bundle);
    // The iterator gives a directory before its contents, so the target folder exists by the time
    // its files are linked. Folders are created for real and only files are links, which lets
    // single files be replaced below without touching the sample.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path(bundle) / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    const std::string game = bundle + "/data/zemble_orin.xml";
    std::string text = TempDir::read(BuildPaths::bundleDir() + "/data/zemble_orin.xml");
    const std::string package = "<Package name=\"main_game_2\" ";
    // The attribute goes in right behind the package's name. If the sample no longer has this
    // exact text, find returns npos and replace throws std::out_of_range, so the test cannot go on
    // with an unlocked episode.
    text.replace(text.find(package), package.size(), package + "canopened=\"0\" ");
    // The link must go first. Opening it for writing would follow it and overwrite the sample
    // bundle's own file.
    fs::remove(game);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(game) << text;
    const std::string episode = bundle + "/data/main_game_2/episode.xml";
    text = TempDir::read(BuildPaths::bundleDir() + "/data/main_game_2/episode.xml");
    // 8 is the length of "</Start>"; the tag is put back in front of the new block, so only the
    // needed artifact is added.
    text.replace(text.find("</Start>"), 8, "</Start>\n\t<NeedArtifacts>\n\t\t<Artifact>amulet</Artifact>\n"
                                          "\t</NeedArtifacts>");
    fs::remove(episode);
    std::ofstream(episode) << text;
    return bundle;
}

TEST(StatusBarProgram, LockedEpisodeSkippedForManaOpensAndPlays)
{
    TempDir dir;
    const std::string bundle = lockedEpisodeBundle(dir);
    // Both runs play the same steps, so the second has the box where the first run's dump measured
    // it. Each run has its own documents folder and thus starts with the full mana and a locked
    // episode.
    const std::string steps = "wait 12\n"
                              "cmd - layout MainGameMenu\n"
                              "wait 30\n"
                              "cmd cur_layout play_episode main_game_2\n"
                              "wait 10\n";
    const std::string first = dir.file("first");
    std::filesystem::create_directories(first);
    dir.write("first/config.txt", "initgame_params_mana 100\n");
    const std::string script1 = dir.write("s1.txt", steps + "dump " + first + "/a.txt\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --bundle " + bundle + " --documents " + first +
                                         " --trace " + first + "/t.txt --script " + script1);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string dump = TempDir::read(first + "/a.txt");
    // Only the overlay is searched, as the box lies above the menu and the menu's widgets must not
    // match.
    const std::string overlay = dumpSection(dump, "overlay");
    const std::string box = widgetLine(overlay, "message_box_artifact_episode");
    EXPECT_NE(box.find("ArtifactsEpisodeMessageBox"), std::string::npos) << overlay;
    EXPECT_EQ(dumpField(box, "id"), "adialog");
    EXPECT_NE(widgetLine(overlay, "right_text").find("text=\"" + englishText("statusbar.xml", "SKIP_FOR_MANA") + "\""),
              std::string::npos);

    float x = 0, y = 0;
    // A failed search has to end the test here, since the second script would otherwise tap at 0,
    // 0.
    ASSERT_TRUE(dumpCentre(overlay, "right", x, y));
    const std::string second = dir.file("second");
    std::filesystem::create_directories(second);
    dir.write("second/config.txt", "initgame_params_mana 100\n");
    // The box has finished its appearing before the tap.
    const std::string script2 = dir.write("s2.txt", steps + "wait 30\ntap " + std::to_string(x) + " " +
                                                        std::to_string(y) + "\nwait 60\nquit\n");
    // Apart from the documents, trace and script paths the options equal the first run's. A
    // different profile or size could move the button away from the measured point.
    run = runProgram(dir, "--headless --fixed-step 20 --bundle " + bundle + " --documents " + second +
                              " --trace " + second + "/t.txt --script " + script2);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string trace = TempDir::read(second + "/t.txt");
    EXPECT_NE(traceLine(trace, "layout Teaser"), std::string::npos) << trace;
    // The run started with 100, so the skip must have taken all of it.
    EXPECT_EQ(configValue(TempDir::read(second + "/config.txt"), "initgame_params_mana"), "0");
    // The unlocking must also be in the save file, not just in the running program.
    EXPECT_NE(TempDir::read(second + "/main_game_2_save.xml").find("<CanOpened value=\"1\""), std::string::npos);
}

} // namespace
