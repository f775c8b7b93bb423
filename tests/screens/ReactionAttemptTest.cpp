// The reaction attempt both game screens share: the repetition rule by package
// type, the failure feedback and its miss-voice count, the "REACTION_ELEMENTS"
// document with a result made twice, the group-change flag and the screens'
// hooks; the display order of element lists.
#include "MessageBoxServices.h"
#include "ScreensTestSupport.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicElementInfo.h"
#include "screens/ElementDisplayOrder.h"
#include "screens/ReactionAttempt.h"
#include "resources/QuoteManager.h"
#include "shop/CommodityOverride.h"
#include "support/BuildPaths.h"
#include "support/FixedGood.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two packages over the same elements: "main" and a "puzzle".
void writeAttemptPackages(const TempDir& dir)
{
    // Both packages are unlocked and read the same element and reaction files, so they differ only
    // in type, starting counts and save file.
    dir.write("data/zemble_orin.xml", "<Game><Package name=\"main\" file=\"episodes/main.xml\" unlocked=\"1\"/>"
                                      "<Package name=\"puzzle\" file=\"episodes/puzzle.xml\" unlocked=\"1\"/></Game>");
    // The paths climb one level because the package files lie in "episodes" while the shared files
    // lie directly in "data".
    const std::string body = "<Elements>../elements.xml</Elements><Reactions>../reactions.xml</Reactions>"
                             "<Start><Element>Fire</Element><Element>Water</Element><Element>Earth</Element>"
                             "</Start>";
    dir.write("data/episodes/main.xml", "<Episode>" + body + "<Save>main_save.xml</Save></Episode>");
    // The puzzle holds two of each, enough for the same pair twice.
    dir.write("data/episodes/puzzle.xml",
              "<Episode><GameType>puzzle</GameType><Elements>../elements.xml</Elements><Reactions>../reactions.xml"
              "</Reactions><Start><Element count=\"2\">Fire</Element><Element count=\"2\">Water</Element>"
              "<Element count=\"2\">Earth</Element></Start><Save>puzzle_save.xml</Save></Episode>");
    // Steam is the only element outside "Basic", so it is the only result here that can open a new
    // group.
    dir.write("data/elements.xml", "<Elements><Element group=\"Basic\">Fire</Element>"
                                   "<Element group=\"Basic\">Water</Element><Element group=\"Basic\">Earth</Element>"
                                   "<Element group=\"Basic\">Mud</Element><Element group=\"Vapour\">Steam</Element>"
                                   "</Elements>");
    // The second reaction names Mud as both results, which gives the case of one result made
    // twice. Fire with Earth is left out and serves as a miss.
    dir.write("data/reactions.xml", "<Reactions><Reaction e0=\"Fire\" e1=\"Water\" r0=\"Steam\"/>"
                                    "<Reaction e0=\"Earth\" e1=\"Water\" r0=\"Mud\" r1=\"Mud\"/></Reactions>");
}

// Writes each event down as its name, a space and its payload. The names contain no space, so a
// test can cut at the first one to get the payload back.
struct AttemptEvents : EventListener {
    AttemptEvents()
    {
        for (const char* name : {"event_statusbar_item_flash", "event_element_reaction_failed", "event_check_achievement"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        const char* text = event.data.text();
        Json* json = event.data.json();
        log.push_back(event.name + " " + (text != nullptr ? text : json != nullptr ? json->toString("") : ""));
        // The name also goes into the hooks' list, which puts hook calls and events into one
        // sequence whose order can be checked.
        if (hooksLog != nullptr)
            hooksLog->push_back(event.name);
        return false;
    }
    std::vector<std::string> log;
    // Borrowed, not owned; while it is null, events go only into the log above.
    std::vector<std::string>* hooksLog = nullptr;
};

// Notes each hook as one short word, so a whole attempt reads as a list of steps.
struct RecordingHooks final : ReactionAttempt::Hooks {
    void beforeLookup() override { log.push_back("lookup"); }
    void showFailure() override { log.push_back("failure"); }
    void lightShort() override { log.push_back("light"); }
    void groupOpened() override { log.push_back("group"); }
    std::vector<std::string> log;
};

class ReactionAttemptTest : public ::testing::Test {
protected:
    // Called by the tests themselves and not from SetUp, because one test needs the state without
    // a game.
    void open(const std::string& package)
    {
        writeAttemptPackages(data);
        env.makeCurrentGame(data.file("data"), package);
        // Connected after the game is made, so the hooks' list takes in only events sent from then
        // on.
        events.hooksLog = &hooks.log;
    }
    // The override is kept outside the fixture's members and would otherwise reach the next test.
    ~ReactionAttemptTest() override { setCommodityOverride("disable_repetitions", nullptr); }

    ReactionAttempt::Outcome attempt(const std::string& a, const std::string& b)
    {
        // Only the first element gets a real rectangle, which the document test looks for later.
        return ReactionAttempt(hooks, EventValue()).run({a, ofRectangle(1, 2, 80, 100)}, {b, ofRectangle()});
    }
    GameFlow& flow() { return *env.application().getGameFlow(); }
    MessageQueue& messages() { return env.application().getMessageQueue(); }

    // Members are destroyed in reverse order, so the directory outlives the environment that uses
    // its files.
    TempDir data;
    ScreensEnvironment env;
    // Has to stay above the listener, which keeps a pointer to this log.
    RecordingHooks hooks;
    AttemptEvents events;
};

TEST(ReactionAttemptRepeats, ARepeatedPairFailsWhileRepetitionsAreOffExceptInPuzzles)
{
    struct Case {
        const char* package;
        // The value the overriding good is built with: 2 switches repetitions off, 0 leaves them
        // on.
        uint64_t disabled;
        ReactionAttempt::Outcome second;
        bool flash;
    };
    // In "main" the repeated pair fails and the status bar item flashes. In the puzzle it flashes
    // too, but the pair still reacts. With the value 0 there is neither a failure nor a flash.
    for (const Case& c : {Case{"main", 2, ReactionAttempt::Outcome::Failed, true},
                          Case{"puzzle", 2, ReactionAttempt::Outcome::Reacted, true},
                          Case{"main", 0, ReactionAttempt::Outcome::Reacted, false}}) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.disabled));
        // Each case gets its own files and environment, so a reaction made in one does not count
        // as a repetition in the next.
        TempDir data;
        writeAttemptPackages(data);
        ScreensEnvironment local;
        local.makeCurrentGame(data.file("data"), c.package);
        FixedGood good(c.disabled, "disable_repetitions");
        setCommodityOverride("disable_repetitions", &good);
        RecordingHooks steps;
        AttemptEvents seen;
        auto run = [&] {
            return ReactionAttempt(steps, EventValue()).run({"Water", ofRectangle()}, {"Fire", ofRectangle()});
        };
        // The first run makes the pair known; without it the second would not be a repetition.
        ASSERT_EQ(run(), ReactionAttempt::Outcome::Reacted);
        // Both logs are emptied so that the checks below see the second run alone.
        seen.log.clear();
        steps.log.clear();
        EXPECT_EQ(run(), c.second);
        // The whole entry is compared, payload included, and it must occur exactly once.
        const bool flashed =
            std::count(seen.log.begin(), seen.log.end(), "event_statusbar_item_flash disable_repetitions") == 1;
        EXPECT_EQ(flashed, c.flash);
        // The lookup and its hook are skipped only where the pair fails.
        EXPECT_EQ(std::count(steps.log.begin(), steps.log.end(), "lookup"),
                  c.second == ReactionAttempt::Outcome::Failed ? 0 : 1);
        // The good is a local object whose address was handed over, so the override is taken back
        // before the good goes out of scope.
        setCommodityOverride("disable_repetitions", nullptr);
    }
}

TEST_F(ReactionAttemptTest, AMissShowsFeedbackThenAnnouncesAndCountsTheVoiceDown)
{
    open("main");
    Config& config = *env.application().getConfig();
    // A count of zero makes the next miss draw a new one.
    config.setUInt("voice_no_count", 0);
    EXPECT_EQ(attempt("Say \"hi\"", "a\\b"), ReactionAttempt::Outcome::Failed);
    // The screen shows its feedback before the event goes out, and both come after the lookup.
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"lookup", "failure", "event_element_reaction_failed"}));
    ASSERT_EQ(events.log.size(), 1u);
    // Cuts off the event name and the space after it, leaving the JSON text.
    Json failure(events.log[0].substr(events.log[0].find(' ') + 1));
    EXPECT_EQ(failure.get("aspect").asString(), "portrait");
    EXPECT_EQ(failure.get("element1").asString(), "Say \"hi\"");
    EXPECT_EQ(failure.get("element2").asString(), "a\\b");
    // Fixes the exact spacing of the text for names that need no escaping.
    EXPECT_EQ(ReactionAttempt::failureText("Fire", "Lava"),
              "{ \"aspect\" : \"portrait\", \"element1\" : \"Fire\", \"element2\" : \"Lava\" }");

    const uint64_t drawn = config.getUInt("voice_no_count");
    // The drawn count lies between 5 and 14, both included, so the test checks the range and not
    // one number.
    EXPECT_GE(drawn, 5u);
    EXPECT_LE(drawn, 14u);
    attempt("Fire", "Earth");
    // While the count is above zero, a miss only lowers it by one: a drawn 9 becomes 8.
    EXPECT_EQ(config.getUInt("voice_no_count"), drawn - 1);
    // A miss leaves no trace: no document is queued and no reaction is recorded.
    EXPECT_FALSE(messages().hasMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(flow().getCurrentGame()->getMadeReactions().size(), 0u);
}

TEST_F(ReactionAttemptTest, AResultMadeTwiceIsListedTwiceAsNew)
{
    open("main");
    // The reaction file lists Earth before Water, so this also shows that the order of the pair
    // does not matter.
    EXPECT_EQ(attempt("Water", "Earth"), ReactionAttempt::Outcome::Reacted);
    Json document(messages().popMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(document.get("game").asString(), "main");
    EXPECT_EQ(document.get("elements").at(0).get("name").asString(), "Water");
    EXPECT_EQ(document.get("elements").at(0).get("rect").asString(), rectToString(ofRectangle(1, 2, 80, 100)));
    EXPECT_EQ(document.get("elements").at(1).get("name").asString(), "Earth");
    // The results are not merged by name; two Muds stay two entries.
    ASSERT_EQ(document.get("results").childCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(document.get("results").at(i).get("name").asString(), "Mud");
        // Both entries count as new, although the first already brings Mud into the game.
        EXPECT_TRUE(document.get("results").at(i).get("new").asBool());
    }
    // Here the order differs from "elements", which keeps the order of the attempt.
    EXPECT_EQ(document.get("sources").at(0).asString(), "Earth");
    EXPECT_EQ(document.get("sources").at(1).asString(), "Water");
    // Only the type is checked, so the test does not depend on the amount.
    EXPECT_EQ(document.get("cost").type(), JSON_INT);
    // Mud stays in an opened group: no flag, no hook.
    EXPECT_FALSE(flow().isGroupsChanged());
    EXPECT_EQ(std::count(hooks.log.begin(), hooks.log.end(), "group"), 0);
    // The pair comes in the order of the attempt, then each result as often as it was made. A
    // comma follows every name and a line break ends the list.
    EXPECT_EQ(events.log.back(), "event_check_achievement Water,Earth,Mud,Mud,\n");

    // Steam opens "Vapour": the flag rises and the screen hears of it.
    EXPECT_EQ(attempt("Fire", "Water"), ReactionAttempt::Outcome::Reacted);
    EXPECT_TRUE(flow().isGroupsChanged());
    EXPECT_EQ(std::count(hooks.log.begin(), hooks.log.end(), "group"), 1);
}

TEST_F(ReactionAttemptTest, WithoutAGameNothingHappens)
{
    // No game has been opened, so the attempt ends before its first hook or event.
    EXPECT_EQ(attempt("Fire", "Water"), ReactionAttempt::Outcome::NoGame);
    EXPECT_TRUE(hooks.log.empty());
    EXPECT_TRUE(events.log.empty());
}

TEST(ReactionAttemptPairMessage, OnlyQuestsOfOneProductShowThePairsMessage)
{
    struct Case {
        const char* product;
        const char* package;
        bool shown;
    };
    // The message needs both the product and the quest package: the second case lacks the quest
    // and the third the product.
    for (const Case& c : {Case{"ZembleTarrow", "quest", true}, Case{"ZembleTarrow", "first", false},
                          Case{"ZembleOrin", "quest", false}}) {
        SCOPED_TRACE(std::string(c.product) + " " + c.package);
        ScreensEnvironment env;
        // Set before the game is made, so the product is already in place when the packages are
        // read.
        env.device().gameId = c.product;
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/model/state/data", c.package);
        TempDir texts;
        // One row holds the two names of the pair and then the text to show for it.
        texts.write("messages.csv", "Fire,Fire,Two flames make one.\n");
        auto quotes = std::make_unique<QuoteManager>();
        quotes->loadMessages(texts.file("messages.csv"), nullptr, false);
        env.application().setQuoteManager(std::move(quotes));
        // Declared before the services that write into it through a reference, so it outlives
        // them.
        std::vector<std::string> boxes;
        MessageBoxServices boxServices([&boxes](DialogDelegate*, uint64_t tag, const std::string& text,
                                                 const std::string& first, const std::string& second) {
            boxes.push_back(text + "|" + first + "|" + second + "|" + std::to_string(tag));
            // The call is recorded, but no box is handed back, as when none can be shown.
            return nullptr;
        });
        RecordingHooks hooks;
        // A pair without reaction, with a message.
        EXPECT_EQ(ReactionAttempt(hooks, EventValue()).run({"Fire", ofRectangle()}, {"Fire", ofRectangle()}),
                  ReactionAttempt::Outcome::Failed);
        // The box has one caption, an empty second one and the tag 0. The attempt counts as failed
        // whether or not the message appears.
        EXPECT_EQ(boxes, c.shown ? std::vector<std::string>{"Two flames make one.|DISMISS||0"}
                                 : std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------- display order

TEST(ElementDisplayOrder, OpenedFirstThenByName)
{
    std::vector<LogicElementInfo> records;
    for (auto [name, count] : std::vector<std::pair<const char*, int>>{
             {"Sea", 0}, {"Water", 1}, {"Air", 0}, {"Fire", 3}, {"Seaweed", 1}, {"Earth", 1}}) {
        records.emplace_back(name, "Basic", false, false, "", "", false);
        // A count of zero stands for an element not opened yet.
        records.back().setCount(count);
    }
    // The pointers are collected only after the last record is added, because a growing vector
    // moves its elements and would leave earlier pointers dangling.
    std::vector<const LogicElementInfo*> list;
    for (const LogicElementInfo& record : records)
        list.push_back(&record);
    std::stable_sort(list.begin(), list.end(), compareElementsForDisplay);
    std::vector<std::string> names;
    for (const LogicElementInfo* record : list)
        names.push_back(record->getName());
    // Opened elements come first by name, and Fire's count of 3 gives it no lead over Earth's 1.
    // Sea would stand before Seaweed by name alone, but its count is zero, so it comes last, after
    // Air.
    EXPECT_EQ(names, (std::vector<std::string>{"Earth", "Fire", "Seaweed", "Water", "Air", "Sea"}));
}

} // namespace
