// The presents of the game screens played through the program by taps, on
// both profiles: the quest's one-time present comes when its game screen
// shows, and once only; a discovery in the quest counts for no present;
// three discoveries of the main game, each made by a drag and shown on the
// result screen, give the small hints every third discovery promises: the
// counter reads 1, 2, 0 in the settings, the hints come once, at the third,
// with the present's entry in the notification log. Runs repeat exactly, so
// each run grows the script of the last with places read from its dumps.
#include "ProgramSupport.h"
#include "ScreenCheckTutorial.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class PresentsProgramTest : public ::testing::TestWithParam<std::string> {
protected:
    bool phone() const { return GetParam() == "phone"; }
    std::string aspect() const { return aspectOf(GetParam()); }

    // Runs the script over a fresh documents folder; the dumps it names land
    // in the folder "dumps".
    int run(const std::string& script)
    {
        std::filesystem::remove_all(dir_.file("dumps"));
        std::filesystem::create_directories(dir_.file("dumps"));
        ProgramRun program = runOnFreshDocuments(dir_, GetParam(), script);
        err_ = program.err + program.out;
        return program.code;
    }
    std::string dumpLine(const std::string& name) { return "dump " + dir_.file("dumps/" + name + ".txt") + "\n"; }
    std::string dump(const std::string& name) { return TempDir::read(dir_.file("dumps/" + name + ".txt")); }
    std::string documents(const std::string& name) { return TempDir::read(dir_.file("D/" + name)); }

    // The tap that opens a group on one side of the game screen, read from
    // the dumps of the groups with no pane open ("quest") and with the first
    // one open ("quest_left"): on the phone the group's icon (its left
    // quarter for the first pane; for the second, the icon that stands beside
    // the open pane), on the tablet the group's button in that side's list.
    std::string openGroup(const std::string& group, bool left)
    {
        const std::string from = phone() && !left ? dump("quest_left") : dump("quest");
        const screen_check::Rect r =
            screen_check::placeIn(from, phone() ? "icon:" + group : "GroupImage:" + group + (left ? "#0" : "#1"));
        EXPECT_GT(r.area(), 0.0f) << "no group " << group << "\n" << from;
        const float x = phone() && left ? r.x + r.w / 4 : r.x + r.w / 2;
        return "tap " + at(Point{x, r.y + r.h / 2}) + "\nwait 20\n";
    }
    // One element dragged onto another in the open panes, then the reaction
    // and its result; the result is dumped and left by its "back".
    std::string react(const std::string& dump, const std::string& from, const std::string& to,
                      const std::string& result)
    {
        const screen_check::Rect a = screen_check::placeIn(dump, "element:" + from);
        const screen_check::Rect b = screen_check::placeIn(dump, "element:" + to);
        EXPECT_GT(a.area() * b.area(), 0.0f) << from << " onto " << to << "\n" << dump;
        const Point p{a.x + a.w / 2, a.y + a.h / 2};
        const Point q{b.x + b.w / 2, b.y + b.h / 2};
        std::string steps = "down " + at(p) + "\n";
        for (int k = 1; k <= 5; ++k)
            steps += "move " + at(Point{p.x + (q.x - p.x) * k / 5, p.y + (q.y - p.y) * k / 5}) + "\n";
        return steps + "up " + at(q) + "\nwait 150\n" + dumpLine(result) + "tap " +
               at(buttonCentre(aspect(), "reaction_result.xml", "back")) + "\nwait 60\n";
    }

    TempDir dir_;
    std::string err_;
};

TEST_P(PresentsProgramTest, EveryThirdDiscoveryOfTheMainGameGivesHintsAndTheQuestsPresentComesOnce)
{
    const std::string yes = at(layoutCentre(aspect(), "message_box/message_box.xml", "left"));
    const std::string enterMain = "cmd - play_episode main_game_1\nwait 30\ncmd - game_layout\nwait 60\n";
    // Each stage grows the script with places from the dumps of the stages
    // before it and ends with a dump under its name. The quest is bought
    // through its offer and played first; the main game's groups stand where
    // the quest's stand (the same four groups).
    using Stage = std::pair<std::string, std::function<std::string()>>;
    const std::vector<Stage> stages = {
        {"quest",
         [&] {
             return "wait 12\nevent quest_unlock {\"game\":\"quest_1\"}\nwait 30\ntap " + yes + "\nwait 30\n" +
                    dumpLine("unlocked") + "cmd - play_episode quest_1\nwait 30\ncmd - game_layout\nwait 60\n";
         }},
        {"quest_left", [&] { return openGroup("Fire", true); }},
        {"quest_both", [&] { return openGroup("Earth", false); }},
        {"main_both",
         [&] {
             return react(dump("quest_both"), "Fire", "Earth", "quest_result") + dumpLine("quest_back") + enterMain +
                    openGroup("Fire", true) + openGroup("Earth", false);
         }},
        {"first",
         [&] {
             return react(dump("main_both"), "Fire", "Earth", "first_result") + openGroup("Fire", true) +
                    openGroup("Air", false);
         }},
        {"second",
         [&] {
             return react(dump("first"), "Air", "Fire", "second_result") + openGroup("Fire", true) +
                    openGroup("Air", false);
         }},
        {"third", [&] { return react(dump("second"), "Air", "Lava", "third_result"); }},
    };
    std::string script;
    std::map<std::string, std::string> config;
    std::map<std::string, std::string> log;
    for (const auto& [name, grow] : stages) {
        script += grow() + dumpLine(name);
        ASSERT_EQ(run(script), 0) << name << "\n" << err_;
        ASSERT_FALSE(dump(name).empty()) << name;
        config[name] = documents("config.txt");
        log[name] = documents("notifications_save.xml");
    }
    const std::string trace = documents("t.txt");
    for (const auto& [result, title] : std::vector<std::pair<std::string, std::string>>{
             {"quest_result", "Lava"}, {"first_result", "Lava"}, {"second_result", "Energy"}, {"third_result", "Stone"}})
        EXPECT_NE(dump(result).find("\nresult new=1 title=" + title + "\n"), std::string::npos) << result;
    EXPECT_EQ(missingInOrder(trace, {"command - play_episode quest_1", "layout ReactionResult",
                                     "event event_element_discovered 1", "command - play_episode main_game_1",
                                     "layout ReactionResult", "event event_element_discovered 1",
                                     "layout ReactionResult", "event event_element_discovered 1",
                                     "layout ReactionResult", "event event_element_discovered 1", "layout Groups"}),
              "");

    // The quest's present: 5 small hints of the second kind when its game
    // screen first shows, not again when it shows after its result.
    const long long hint2 = goodAmount(dump("unlocked"), "hint2");
    ASSERT_GE(hint2, 0);
    EXPECT_EQ(goodAmount(dump("quest"), "hint2"), hint2 + 5);
    EXPECT_EQ(goodAmount(dump("quest_back"), "hint2"), hint2 + 5);
    EXPECT_EQ(configValue(config["quest"], "reward_commodity_hint2_for_game_quest_1"), "1");
    // The quest's discovery counts for nothing.
    EXPECT_EQ(configValue(config["main_both"], "reward_commodity_hint1"), "");

    // Every third discovery of the main game: 10 small hints, once, at the third.
    const long long hint1 = goodAmount(dump("main_both"), "hint1");
    ASSERT_GE(hint1, 0);
    const std::vector<std::pair<std::string, long long>> expected = {{"first", 0}, {"second", 0}, {"third", 10}};
    const std::vector<std::string> counters = {"1", "2", "0"};
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& name = expected[i].first;
        EXPECT_EQ(configValue(config[name], "reward_commodity_hint1"), counters[i]) << name;
        EXPECT_EQ(goodAmount(dump(name), "hint1"), hint1 + expected[i].second) << name;
        EXPECT_EQ(occurrences(log[name], "<Msg>PRESENT_HINTS</Msg>"), name == "third" ? 1u : 0u) << name;
    }
    EXPECT_EQ(goodAmount(dump("third"), "hint2"), hint2 + 5);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PresentsProgramTest, ::testing::Values("phone", "tablet"));

} // namespace
