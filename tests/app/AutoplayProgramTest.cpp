// End to end: `--autoplay` plays a main game to its end from a fresh documents
// folder with the bundle's own configuration (daily bonus, offers, tutorials as
// a player meets them): the sample on the tablet and on the phone, and a small
// game of our own made by the content generator from the tables in
// fixtures/app/kitchen_game (other elements, the third package gated on an
// artifact of start elements). Each run: exit 0, every package of the chain
// completed, the last one with its final element, the first package opened
// once, its intro before the game screen, the gate's artifact submitted before
// the package opens, no touch, the main menu last. A gate that needs an element
// not discovered yet ends the run there with one line and exit 1. The last
// episode of the finished sample, chosen again on the episode tree, opens its
// game screen at the first Yes; the first, played again, goes on to the
// second's game screen by its "Next".
#include "ProgramSupport.h"

#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ChainGame {
    std::string bundle;
    // The main chain in order, and its save files.
    std::vector<std::string> packages;
    std::vector<std::string> saves;
    std::string finalElement;
    // The package that waits for the artifact.
    std::string gated;
    std::string artifact;
};

const ChainGame kSample{kBundle,
                        {"main_game_1", "main_game_2", "main_game_3", "main_game_4"},
                        {"main_game_1_save.xml", "main_game_2_save.xml", "main_game_3_save.xml",
                         "main_game_4_save.xml"},
                        "Philosophers stone",
                        "main_game_3",
                        "art_spring"};

// The sample bundle with the content of the tables in `content` written over
// it (files linked, the generator replaces what it writes); empty when the
// generator failed (its output in `error`).
std::string contentBundle(const TempDir& dir, const std::string& content, std::string& error)
{
    const std::string bundle = dir.file("bundle");
    if (runCommand("cp -rs " + kBundle + " " + bundle + " && /usr/bin/python3 " + BuildPaths::sourceDir() +
                       "/tools/make_game_content.py --bundle " + bundle + " --content " + content,
                   error) != 0)
        return "";
    return bundle;
}

const char* const kKitchenTables[] = {"packages.csv", "groups.csv", "elements.csv", "reactions.csv",
                                      "artifacts.csv"};

bool startsWith(const std::string& line, const std::string& prefix)
{
    return line.rfind(prefix, 0) == 0;
}

// The index of the first line of `all` from `from` on that starts with the
// prefix; all.size() when none does.
size_t findLine(const std::vector<std::string>& all, const std::string& prefix, size_t from = 0)
{
    while (from < all.size() && !startsWith(all[from], prefix))
        ++from;
    return from;
}

// Plays the chain to its end in `documents`.
void expectPlayedToTheEnd(const ChainGame& game, const std::string& profile, const TempDir& dir,
                          const std::string& documents)
{
    const std::string trace = dir.file("t.txt");
    ProgramRun run = runProgram(dir, "--headless --profile " + profile + " --bundle " + game.bundle +
                                         " --autoplay --fixed-step 1000 --frames 20000 --documents " + documents +
                                         " --trace " + trace);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("The automatic player stops"), std::string::npos) << run.out;

    for (const std::string& save : game.saves)
        EXPECT_NE(TempDir::read(documents + "/" + save).find("completed=\"1\""), std::string::npos) << save;
    EXPECT_NE(TempDir::read(documents + "/" + game.saves.back()).find(game.finalElement), std::string::npos);

    const std::vector<std::string> all = lines(TempDir::read(trace));
    const std::string openFirst = "command - play_episode " + game.packages.front() + " ";
    size_t opened = 0;
    for (const std::string& line : all)
        opened += startsWith(line, openFirst) ? 1 : 0;
    EXPECT_EQ(opened, 1u);
    const size_t groups = findLine(all, "layout Groups");
    ASSERT_LT(groups, all.size());
    EXPECT_LT(findLine(all, "layout Teaser"), groups);

    // The gated package's first opening that brings the game screen (before
    // any other package is opened), and the artifact's submission before it.
    const std::string openGated = "command - play_episode " + game.gated + " ";
    size_t gatedOpen = all.size();
    for (size_t at = findLine(all, openGated); at < all.size(); at = findLine(all, openGated, at + 1)) {
        if (findLine(all, "layout Groups", at) < findLine(all, "command - play_episode ", at + 1)) {
            gatedOpen = at;
            break;
        }
    }
    ASSERT_LT(gatedOpen, all.size());
    const size_t submitted = findLine(all, "artifact submit " + game.artifact + " ");
    ASSERT_LT(submitted, all.size());
    EXPECT_LT(submitted, gatedOpen);
    EXPECT_NE(all[submitted].find(" opened"), std::string::npos) << all[submitted];

    std::string lastLayout;
    for (const std::string& line : all) {
        EXPECT_FALSE(startsWith(line, "event e_user_interaction")) << line;
        if (startsWith(line, "layout "))
            lastLayout = line;
    }
    EXPECT_EQ(lastLayout, "layout MainMenu");
}

void expectPlayedToTheEnd(const ChainGame& game, const std::string& profile)
{
    TempDir dir;
    expectPlayedToTheEnd(game, profile, dir, dir.file("documents"));
}

// The centre of the button "play" of the episode button of a package in a dump
// of the episode tree; false when it is not there.
bool treePlayCentre(const std::string& dump, const std::string& package, Point& centre)
{
    const std::vector<std::string> all = lines(dump);
    size_t button = 0;
    while (button < all.size() && all[button].find("EpisodeButton name=\"" + package + "\"") == std::string::npos)
        ++button;
    for (size_t i = button + 1; i < all.size() && indentOf(all[i]) > indentOf(all[button]); ++i) {
        if (all[i].find("JButton name=\"play\"") == std::string::npos)
            continue;
        float x = 0, y = 0, w = 0, h = 0;
        std::sscanf(dumpField(all[i], "frame").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h);
        centre = Point{x + w / 2, y + h / 2};
        addAncestorOrigins(all, i, centre.x, centre.y);
        return true;
    }
    return false;
}

// The store of the write registry that writes each documents file, by name.
// Every file a finished game writes must be listed here with a store that is
// registered: a store missing from the registry is neither written again after
// a failed write or a folder made again, nor at the game's end.
// The test store stands in for the device's store only when a run asks for it.
const std::pair<const char*, const char*> kStoreOfFile[] = {
    {"achievements_save.xml", "achievements"},
    {"artifacts_save.xml", "artifacts"},
    {"auto_offers.xml", "offers"},
    {"config.txt", "configuration"},
    {"config_bk.txt", "configuration"},
    {"daily_bonus_plan.xml", "daily bonus"},
    {"download_manager_settings.xml", "download queue"},
    {"feature.xml", "featured banners"},
    {"fullscreen_promo_playlist.xml", "fullscreen promotion"},
    {"host/game_network.json", "game network"},
    {"host/house_walls.json", "house walls nativex"},
    {"host/notifications.json", "notifications"},
    {"host/rewards_account.json", "house rewards"},
    {"host/store.xml", "store"},
    {"host/test_store.xml", "test store"},
    {"mission_save.xml", "planet missions"},
    {"notifications_save.xml", "notification log"},
    {"opened_elements_save.xml", "packages"},
    {"planet_save.xml", "planet"},
    {"promo_manager_settings.json", "promotions"},
    {"purchases.xml", "in-app purchases"},
    {"quest_opened_elements_save.xml", "packages"},
    {"statistics.xml", "statistics"},
    {"tutorials_save.xml", "tutorials"},
    {"user_defaults.plist", "settings"},
};

// Every file of a finished game's documents folder is held to a store of the
// registry the dump lists: a package's save to the packages, any other to its
// store in the table; and every store of the table is registered.
void expectEveryFileHeldToTheRegistry(const std::string& documents, const ChainGame& game, const std::string& dump)
{
    std::vector<std::string> stores;
    const std::vector<std::string> all = lines(dump);
    size_t at = findLine(all, "writes stores=");
    ASSERT_LT(at, all.size()) << "no registry in the dump";
    for (++at; at < all.size() && startsWith(all[at], "  store "); ++at)
        stores.push_back(all[at].substr(8));
    auto registered = [&](const std::string& store) {
        return std::find(stores.begin(), stores.end(), store) != stores.end();
    };
    for (const auto& [file, store] : kStoreOfFile)
        EXPECT_TRUE(registered(store) || std::string(store) == "test store")
            << store << " (" << file << ") is not in the registry";

    const std::string packageSave = "_save.xml";
    size_t files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(documents)) {
        if (!item.is_regular_file())
            continue;
        ++files;
        const std::string file = std::filesystem::relative(item.path(), documents).string();
        std::string store;
        for (const auto& [listed, owner] : kStoreOfFile)
            if (file == listed)
                store = owner;
        // A package's save, of the main chain or any other package the game played.
        const bool package = file.find('/') == std::string::npos && file.size() > packageSave.size() &&
                             file.compare(file.size() - packageSave.size(), packageSave.size(), packageSave) == 0 &&
                             TempDir::read(item.path().string()).rfind("<Save ", 0) == 0;
        if (store.empty() && package)
            store = "packages";
        EXPECT_FALSE(store.empty()) << file << ": a file of the finished game that no store of the registry writes";
        EXPECT_TRUE(store.empty() || registered(store)) << file << ": its store " << store << " is not registered";
    }
    EXPECT_GE(files, game.saves.size());
}

} // namespace

TEST(AutoplayProgramTest, TheSamplePlaysToItsEndOnTheTablet)
{
    expectPlayedToTheEnd(kSample, "tablet");
}

TEST(AutoplayProgramTest, TheSamplePlaysToItsEndOnThePhone)
{
    expectPlayedToTheEnd(kSample, "phone");
}

// The small game of our own, made by the content generator.
TEST(AutoplayProgramTest, ASmallGameOfOurOwnPlaysToItsEnd)
{
    TempDir dir;
    std::string error;
    const std::string bundle = contentBundle(dir, BuildPaths::fixturesDir() + "/app/kitchen_game", error);
    ASSERT_FALSE(bundle.empty()) << error;
    const ChainGame kitchen{bundle,
                            {"kitchen_1", "kitchen_2", "kitchen_3", "kitchen_4"},
                            {"kitchen_1_save.xml", "kitchen_2_save.xml", "kitchen_3_save.xml", "kitchen_4_save.xml"},
                            "Dinner",
                            "kitchen_3",
                            "art_brine"};
    expectPlayedToTheEnd(kitchen, "tablet");
}

// The small game whose gate needs an element not discovered by then: the run
// stops at the gate with one line naming the artifact, on the main menu, exit 1.
TEST(AutoplayProgramTest, AGateOfAnUndiscoveredElementStopsTheRun)
{
    TempDir dir;
    for (const char* table : kKitchenTables) {
        std::string text = TempDir::read(BuildPaths::fixturesDir() + "/app/kitchen_game/" + table);
        if (std::string(table) == "artifacts.csv")
            text.replace(text.find("Salt, Salt, Water"), 17, "Salt, Dinner");
        dir.write(std::string("content/") + table, text);
    }
    std::string error;
    const std::string bundle = contentBundle(dir, dir.file("content"), error);
    ASSERT_FALSE(bundle.empty()) << error;
    const std::string documents = dir.file("documents");
    ProgramRun run = runProgram(dir, "--headless --bundle " + bundle +
                                         " --autoplay --fixed-step 1000 --frames 20000 --documents " + documents +
                                         " --trace " + dir.file("t.txt"));
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    std::vector<std::string> said;
    for (const std::string& line : lines(run.out))
        if (line.find("The automatic player stops") != std::string::npos)
            said.push_back(line);
    ASSERT_EQ(said.size(), 1u) << run.out;
    EXPECT_NE(said[0].find("artifact art_brine needs the element Dinner"), std::string::npos) << said[0];
    EXPECT_NE(TempDir::read(documents + "/kitchen_2_save.xml").find("completed=\"1\""), std::string::npos);
    EXPECT_EQ(TempDir::read(documents + "/kitchen_3_save.xml").find("completed=\"1\""), std::string::npos);
    std::string lastLayout;
    for (const std::string& line : lines(TempDir::read(dir.file("t.txt")))) {
        EXPECT_FALSE(startsWith(line, "artifact submit")) << line;
        if (startsWith(line, "layout "))
            lastLayout = line;
    }
    EXPECT_EQ(lastLayout, "layout MainMenu");
}

// The last episode of the sample finished by the automatic player, chosen
// again on the episode tree by taps: Yes to its question opens its game
// screen at once, on both profiles. So it does in a save whose player closed
// the game on the episode's end teaser, the way to the main menu pending.
// The first episode, chosen again and answered Yes, shows its "Next", which
// shows the second episode's game screen.
TEST(AutoplayProgramTest, AFinishedEpisodeAnsweredYesOnTheTreeOpensItsGameScreen)
{
    TempDir dir;
    const std::string finished = dir.file("finished");
    expectPlayedToTheEnd(kSample, "phone", dir, finished);
    std::string save = TempDir::read(finished + "/main_game_4_save.xml");
    const size_t finish = save.find("<Condition id=\"check_finish\">");
    ASSERT_NE(finish, std::string::npos) << save;
    std::string teaserSeen = save;
    const size_t pending = teaserSeen.find("completed=\"0\"", finish);
    ASSERT_NE(pending, std::string::npos) << save;
    teaserSeen.replace(pending, 13, "completed=\"1\"");
    ASSERT_NE(teaserSeen.find("completed=\"0\"", finish), std::string::npos) << teaserSeen;

    for (const char* name : {"phone", "tablet"}) {
        const std::string profile = name;
        SCOPED_TRACE(profile);
        const std::string aspect = aspectOf(profile);
        std::string ignored;
        auto run = [&](const std::string& documents, const std::string& script) {
            dir.write("s.txt", script + "quit\n");
            ProgramRun program =
                runProgram(dir, "--headless --profile " + profile + " --fixed-step 20 --documents " + documents +
                                    " --trace " + documents + "/t.txt --script " + dir.file("s.txt"));
            EXPECT_EQ(program.code, 0) << program.err;
        };
        // The way to the tree: "Play", on the phone the play menu's entry of
        // the main game, found in a dump of a copy.
        const std::string probe = dir.file("probe");
        runCommand("rm -rf " + probe + " && cp -r " + finished + " " + probe, ignored);
        std::string way = "wait 12\ntap " + at(buttonCentre(aspect, "main_menu.xml", "play")) + "\nwait 60\n";
        run(probe, way + "dump " + probe + "/menu.txt\n");
        std::string tree = TempDir::read(probe + "/menu.txt");
        if (profile == "phone")
            expectEveryFileHeldToTheRegistry(finished, kSample, tree);
        if (profile == "phone") {
            float x = 0, y = 0;
            ASSERT_TRUE(dumpCentre(tree, "main_game", x, y)) << tree;
            way += "tap " + at(Point{x, y}) + "\nwait 60\n";
            run(probe, way + "dump " + probe + "/tree.txt\n");
            tree = TempDir::read(probe + "/tree.txt");
        }
        const std::string toTree = way;
        Point play;
        ASSERT_TRUE(treePlayCentre(tree, "main_game_4", play)) << tree;
        way += "tap " + at(play) + "\nwait 40\n";

        for (const auto& [variant, saved] : {std::pair<std::string, std::string>{"autoplayer", save},
                                             std::pair<std::string, std::string>{"teaser_seen", teaserSeen}}) {
            SCOPED_TRACE(variant);
            const std::string documents = dir.file(profile + "_" + variant);
            runCommand("rm -rf " + documents + " && cp -r " + finished + " " + documents + " && rm " + documents +
                           "/t.txt",
                       ignored);
            dir.write(profile + "_" + variant + "/main_game_4_save.xml", saved);
            run(documents, way + "dump " + documents + "/ask.txt\nevent answer_yes\ntap " +
                               at(layoutCentre(aspect, "message_box/message_box.xml", "left")) + "\nwait 200\ndump " +
                               documents + "/after.txt\nscreenshot " + documents + "/after.png\n");
            const std::string ask = TempDir::read(documents + "/ask.txt");
            EXPECT_NE(ask.find("text=\"This episode is done. Play it again?\""), std::string::npos) << ask;
            const std::string after = TempDir::read(documents + "/after.txt");
            EXPECT_NE(after.find("\nswitcher state=0 current=Groups "), std::string::npos) << after;
            const std::string trace = TempDir::read(documents + "/t.txt");
            const size_t answer = trace.find("\nevent answer_yes\n");
            ASSERT_NE(answer, std::string::npos) << trace;
            const std::string answered = trace.substr(answer);
            EXPECT_EQ(missingInOrder(answered, {"event event_element_opened main_game_4 ", "layout Groups"}), "")
                << answered;
            for (const char* away : {"\nlayout Teaser", "\nlayout MainMenu", "\nlayout PlayMenu"})
                EXPECT_EQ(answered.find(away), std::string::npos) << away << answered;
            // Played again, not reset: still finished, nothing left pending.
            const std::string replayed = TempDir::read(documents + "/main_game_4_save.xml");
            EXPECT_NE(replayed.find("Philosophers stone"), std::string::npos);
            const size_t finishNow = replayed.find("<Condition id=\"check_finish\">");
            ASSERT_NE(finishNow, std::string::npos) << replayed;
            EXPECT_EQ(replayed.substr(finishNow, replayed.find("</Condition>", finishNow) - finishNow)
                          .find("completed=\"0\""),
                      std::string::npos)
                << replayed;
        }

        // The first episode played again: its "Next" shows the second's game
        // screen, with the counter of the chain up to it and the group it
        // adds (Mythic, of Snowman).
        SCOPED_TRACE("next");
        Point first;
        ASSERT_TRUE(treePlayCentre(tree, "main_game_1", first)) << tree;
        const std::string documents = dir.file(profile + "_next");
        runCommand("rm -rf " + documents + " && cp -r " + finished + " " + documents + " && rm " + documents +
                       "/t.txt",
                   ignored);
        quietBonuses(documents);
        const Point next = layoutCentre(aspect, "groups.xml", "next_episode");
        run(documents, toTree + "tap " + at(first) + "\nwait 40\ntap " +
                           at(layoutCentre(aspect, "message_box/message_box.xml", "left")) + "\nwait 200\ndump " +
                           documents + "/first.txt\nevent next_tapped\ntap " + at(next) + "\nwait 200\ndump " +
                           documents + "/second.txt\n");
        const std::string before = TempDir::read(documents + "/first.txt");
        const std::string after = TempDir::read(documents + "/second.txt");
        EXPECT_TRUE(dumpCentreIs(before, "next_episode", next));
        const std::string counter = profile == "phone" ? "elements" : "status_bar_elements";
        auto counted = [&](const std::string& dump) {
            const std::string line = widgetLine(dump, counter);
            return dumpField(line, "opened") + "/" + dumpField(line, "total");
        };
        EXPECT_EQ(counted(before), "25/78");
        EXPECT_EQ(before.find("group=Mythic "), std::string::npos);
        const std::string trace = TempDir::read(documents + "/t.txt");
        const size_t tapped = trace.find("\nevent next_tapped\n");
        ASSERT_NE(tapped, std::string::npos) << trace;
        EXPECT_EQ(missingInOrder(trace.substr(tapped), {"event event_element_opened main_game_2 ", "layout Groups"}),
                  "")
            << trace.substr(tapped);
        EXPECT_NE(after.find("\nswitcher state=0 current=Groups "), std::string::npos) << after;
        EXPECT_EQ(counted(after), "46/78");
        EXPECT_NE(after.find("group=Mythic "), std::string::npos) << after;
    }
}
