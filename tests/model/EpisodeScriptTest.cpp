// The episode step and the command words of episode scripts, over a fixture
// of one small package per script.
#include "GameTestSupport.h"

#include "core/Command.h"
#include "core/ConfigKeys.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationMng.h"
#include "model/LogicEpisode.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// The events the command words send, as the trace shows them.
class ScriptEvents : public EventListener {
public:
    ScriptEvents()
    {
        for (const std::string* name : {&kEventTeaserShown, &kPromoteGame, &kEventGameComplete, &kEventGameReset,
                                        &kEventCommonSendStatCstring})
            subscribe(*name);
        subscribe("game_status_change");
    }
    bool onEvent(const Event& event) override
    {
        seen.push_back(event.name + (event.valuesText().empty() ? "" : " " + event.valuesText()));
        return false;
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : seen)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> seen;
};

// The fixture bundle of the episode scripts: plain (layout "Lab", no script),
// shown (teaser_shown, unlock quest_1), teaser (show_teaser intro, unlock
// locked_1), opener (open_element Fire), unknown (an unknown word, unlock
// locked_2), complete (complete, show_teaser end), and the locked target
// (an "initial" promo_dialog, then a check_elements set_status), quest_1,
// locked_1 and locked_2.
class EpisodeScriptTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        flow().load();
    }
    std::string dataRoot() const override { return BuildPaths::fixturesDir() + "/model/script"; }

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            flow().update(JTime::fromSeconds(1.0 / 60.0));
    }
    const GameFlow::ShowLayout& request() { return flow().getShowLayout(); }
    size_t notifications() { return application_.getNotificationMng()->getNotifications().size(); }
    MessageQueue& messages() { return application_.getMessageQueue(); }

    // The saved "completed" of each command of a condition, "-" when missing.
    std::vector<std::string> savedDone(const std::string& package, const std::string& condition)
    {
        TiXmlDocument save;
        save.Parse(readSave(package + "_save.xml").c_str());
        std::vector<std::string> done;
        const TiXmlElement* root = save.RootElement();
        const TiXmlElement* actions = root != nullptr ? root->FirstChildElement("Actions") : nullptr;
        for (const TiXmlElement* c = actions != nullptr ? actions->FirstChildElement("Condition") : nullptr;
             c != nullptr; c = c->NextSiblingElement("Condition")) {
            if (c->Attribute("id") == nullptr || condition != c->Attribute("id"))
                continue;
            for (const TiXmlElement* command = c->FirstChildElement("Command"); command != nullptr;
                 command = command->NextSiblingElement("Command"))
                done.push_back(command->Attribute("completed") != nullptr ? command->Attribute("completed") : "-");
        }
        return done;
    }
    LogicCondition& condition(const std::string& package, const std::string& id)
    {
        ConditionMap& conditions = game(package).getEpisode()->getConditions();
        EXPECT_EQ(conditions.count(id), 1u) << id;
        return *conditions.at(id);
    }
};

} // namespace

TEST_F(EpisodeScriptTest, ConditionRunsItsCommandsInOneStep)
{
    ScriptEvents events;
    flow().setCurrentGame("shown");
    EXPECT_EQ(events.seen, std::vector<std::string>{"event_teaser_shown"});
    EXPECT_TRUE(flow().isUnlocked("quest_1"));
    EXPECT_EQ(notifications(), 1u);
    EXPECT_TRUE(condition("shown", "_0").isCompleted());
    EXPECT_EQ(savedDone("shown", "_0"), (std::vector<std::string>{"1", "1"}));
    step(3);
    EXPECT_EQ(events.seen.size(), 1u) << "a completed condition runs no more";
    EXPECT_EQ(notifications(), 1u);
}

TEST_F(EpisodeScriptTest, ScreenCommandWaitsForItsScreen)
{
    flow().setCurrentGame("teaser");
    Command* teaser = &condition("teaser", "intro").getCommands()[0];
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_EQ(request().layout, "Teaser");
        EXPECT_EQ(request().param, "intro");
        EXPECT_EQ(request().command, teaser);
        EXPECT_FALSE(flow().isUnlocked("locked_1"));
    }
    EXPECT_EQ(savedDone("teaser", "intro"), (std::vector<std::string>{"0", "0"}));

    // The application has shown the teaser ("game_layout").
    flow().onShowLayoutDone();
    step();
    EXPECT_TRUE(flow().isUnlocked("locked_1"));
    EXPECT_EQ(savedDone("teaser", "intro"), (std::vector<std::string>{"1", "1"}));
    // Nothing left to run: the package's own screen, here the default.
    EXPECT_EQ(request().layout, "Groups");
    EXPECT_EQ(request().param, "");
    EXPECT_EQ(request().command, nullptr);

    flow().setCurrentGame("plain");
    EXPECT_EQ(request().layout, "Lab") << "the episode's layout";
    EXPECT_EQ(request().command, nullptr);
}

TEST_F(EpisodeScriptTest, NextEpisodeEntersUnlockedPackagesOnly)
{
    flow().setCurrentGame("plain");
    ScriptEvents events;
    auto next = [this](const std::string& name) {
        Command command("next_episode", {name}, "");
        EXPECT_EQ(flow().runCommand(&command), 1);
        EXPECT_TRUE(command.completed);
    };

    // Locked: done, and nothing else happens.
    next("target");
    EXPECT_EQ(flow().getCurrentGameName(), "plain");
    EXPECT_TRUE(events.seen.empty());

    // Unlocked and unfinished: entered, its step runs at once.
    flow().unlockGame("target");
    next("target");
    EXPECT_EQ(flow().getCurrentGameName(), "target");
    EXPECT_EQ(events.seen, (std::vector<std::string>{"promote_game again", "game_status_change target entered"}));
    EXPECT_EQ(game("target").getString("game_status"), "entered");

    // Entered again: its "initial" conditions run again, the others stay done.
    flow().setCurrentGame("plain");
    next("target");
    EXPECT_EQ(flow().getCurrentGameName(), "target");
    EXPECT_EQ(events.count("promote_game"), 2);
    EXPECT_EQ(events.count("game_status_change"), 1);
    EXPECT_EQ(savedDone("target", "again"), std::vector<std::string>{"1"});
    EXPECT_EQ(savedDone("target", "once"), std::vector<std::string>{"1"});

    // Completed: it starts again from the beginning.
    game("target").setCompleted(true);
    flow().setCurrentGame("plain");
    next("target");
    EXPECT_EQ(events.count("event_game_reset"), 1);
    EXPECT_FALSE(game("target").isCompleted());
    EXPECT_EQ(events.count("promote_game"), 3);
    EXPECT_EQ(events.count("game_status_change"), 2);
}

TEST_F(EpisodeScriptTest, OpenElementSendsOneMessageWhileItsScreenIsPending)
{
    ScriptEvents events;
    const int64_t fireCount = game("opener").findElement("Fire")->getCount();
    flow().setCurrentGame("opener");
    step(100);
    EXPECT_EQ(request().layout, "ReactionResult");
    EXPECT_EQ(request().param, "");
    ASSERT_NE(request().command, nullptr);
    EXPECT_FALSE(request().command->completed);
    EXPECT_EQ(game("opener").findElement("Fire")->getCount(), fireCount) << "opened, not counted again";
    EXPECT_EQ(events.count(kEventCommonSendStatCstring), 0) << "no message was replaced";

    Json message(messages().popMessage("REACTION_RESULT"));
    EXPECT_FALSE(messages().hasMessage("REACTION_RESULT"));
    EXPECT_EQ(message.get("game").asString(), "opener");
    JsonNode result = message.get("results").at(0);
    EXPECT_EQ(message.get("results").childCount(), 1);
    EXPECT_EQ(result.get("name").asString(), "Fire");
    EXPECT_TRUE(result.get("new").asBool());

    flow().onShowLayoutDone();
    step(3);
    EXPECT_TRUE(condition("opener", "_0").isCompleted());
    EXPECT_FALSE(messages().hasMessage("REACTION_RESULT"));

    // A closed element opens at once; its name is written as a JSON string.
    Command quoted("open_element", {"Lava"}, "");
    EXPECT_EQ(flow().runCommand(&quoted), 1);
    EXPECT_TRUE(game("opener").isElementReady("Lava"));
    Command strange("open_element", {"Say \"hi\", \\o/"}, "");
    flow().runCommand(&strange);
    EXPECT_EQ(events.count(kEventCommonSendStatCstring), 1) << "the unread message was replaced";
    Json escaped(messages().popMessage("REACTION_RESULT"));
    EXPECT_EQ(escaped.get("results").at(0).get("name").asString(), "Say \"hi\", \\o/");
}

TEST_F(EpisodeScriptTest, UnknownWordBlocksItsCondition)
{
    flow().setCurrentGame("unknown");
    step(3);
    Command* active = game("unknown").getActiveCommand();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->cmd, "dance");
    EXPECT_FALSE(active->completed);
    EXPECT_FALSE(flow().isUnlocked("locked_2"));
    EXPECT_EQ(flow().runCommand(active), 0);
    EXPECT_EQ(flow().runCommand(nullptr), 0);
}

TEST_F(EpisodeScriptTest, CommandWords)
{
    flow().setCurrentGame("plain");
    game("plain").openElement("Lava", 0, false);
    ScriptEvents events;
    struct Case {
        const char* word;
        std::vector<std::string> params;
        int result;
        bool done;
        const char* layout; // the request the word leaves, null for the package's own
        const char* event;  // the event it sends, as traced, or null
    };
    const Case cases[] = {
        {"set_status", {"done"}, 1, true, nullptr, "game_status_change plain done"},
        {"promo_dialog", {"x"}, 1, true, nullptr, "promote_game x"},
        {"promo_dialog", {}, 1, true, nullptr, "promote_game"},
        {"teaser_shown", {}, 1, true, nullptr, "event_teaser_shown"},
        {"add_element_to_open_list", {"Lava"}, 1, true, nullptr, nullptr},
        {"add_element_to_open_list", {"Nowhere"}, 1, true, nullptr, nullptr},
        {"enable_daily_bonus", {}, 1, true, nullptr, nullptr},
        {"set_reaction_background", {"b.png"}, 1, true, nullptr, nullptr},
        {"unlock", {"locked_2"}, 1, true, nullptr, nullptr},
        {"inherit_progress", {"plain,\"locked_1\""}, 1, true, nullptr, nullptr},
        {"inherit_progress", {"plain"}, 1, true, nullptr, nullptr},
        {"finish", {}, 1, false, "MainMenu", nullptr},
        {"show_layout", {"Shop"}, 1, false, "Shop", nullptr},
        {"show_teaser", {"t"}, 0, false, "Teaser", nullptr},
        // Words that need a parameter do nothing without one.
        {"show_layout", {}, 0, false, nullptr, nullptr},
        {"show_teaser", {}, 0, false, nullptr, nullptr},
        {"open_element", {}, 1, false, nullptr, nullptr},
        {"next_episode", {}, 0, false, nullptr, nullptr},
        {"unlock", {}, 0, false, nullptr, nullptr},
        {"inherit_progress", {}, 0, false, nullptr, nullptr},
        {"set_reaction_background", {}, 0, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + (c.params.empty() ? "-" : c.params[0]));
        flow().setShowLayout("Lab", "", nullptr);
        events.seen.clear();
        Command command(c.word, c.params, "");
        EXPECT_EQ(flow().runCommand(&command), c.result);
        EXPECT_EQ(command.completed, c.done);
        EXPECT_EQ(request().layout, c.layout != nullptr ? c.layout : "Lab");
        EXPECT_EQ(request().command, c.layout != nullptr ? &command : nullptr);
        EXPECT_EQ(events.seen, c.event != nullptr ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
    EXPECT_EQ(game("plain").getString("game_status"), "done");
    EXPECT_EQ(flow().getOpenedElementsManager().getMainList().count("Lava"), 1u);
    EXPECT_EQ(flow().getOpenedElementsManager().getMainList().count("Nowhere"), 0u);
    EXPECT_TRUE(config().getBool(cfgkey::social_net_db_enabled));
    EXPECT_EQ(game("plain").getString("REACTION_BACKGROUND_FILENAME"), "b.png");
    EXPECT_TRUE(flow().isUnlocked("locked_2"));
    const Game::ElementInfo* inherited = game("locked_1").findElement("Lava");
    EXPECT_TRUE(inherited->isOpened());
    EXPECT_EQ(inherited->getInitial(), 1);
    EXPECT_FALSE(flow().isUnlocked("locked_1")) << "inheriting does not unlock";

    // Without a current game the words still count as done.
    flow().applyKidsSafe();
    Command status("set_status", {"gone"}, "");
    events.seen.clear();
    EXPECT_EQ(flow().runCommand(&status), 1);
    EXPECT_TRUE(status.completed);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(EpisodeScriptTest, DoneFlagsAreSavedByTheStepThatSetThem)
{
    ScriptEvents events;
    flow().setCurrentGame("complete");
    EXPECT_TRUE(game("complete").isCompleted());
    EXPECT_EQ(events.count("event_game_complete"), 1);
    // Saved right away: a crash now must not grant the completion again.
    EXPECT_EQ(savedDone("complete", "check_finish"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(request().layout, "Teaser");

    // As after a restart: the package reads its save and does not complete again.
    flow().reload();
    flow().setCurrentGame("complete");
    step(3);
    EXPECT_EQ(events.count("event_game_complete"), 1);
    EXPECT_EQ(request().layout, "Teaser");
    EXPECT_EQ(request().param, "end");
}

// A finished package whose player left it before the screens its completion
// asks for (the end teaser, another screen, the next package, the main menu),
// played again: those are settled without running and it opens on its own
// screen; the rest of its condition still runs, its other conditions stay as
// they are, and a package not finished keeps what it waits for.
TEST_F(EpisodeScriptTest, PlayingAFinishedPackageAgainSettlesTheWayOutOfItsCompletion)
{
    flow().setCurrentGame("teaser");
    flow().settleCompletionExits("teaser");
    EXPECT_FALSE(condition("teaser", "intro").getCommands()[0].completed);
    EXPECT_EQ(request().layout, "Teaser");

    flow().setCurrentGame("finished");
    EXPECT_TRUE(game("finished").isCompleted());
    EXPECT_EQ(request().layout, "Teaser");
    EXPECT_EQ(request().command, &condition("finished", "check_finish").getCommands()[1]);
    flow().settleCompletionExits("finished");
    EXPECT_EQ(request().command, nullptr);
    EXPECT_EQ(savedDone("finished", "check_finish"), (std::vector<std::string>{"1", "1", "0", "1", "1", "1"}));
    EXPECT_EQ(savedDone("finished", "later"), std::vector<std::string>{"0"});
    EXPECT_FALSE(flow().isUnlocked("locked_1"));

    step();
    EXPECT_EQ(flow().getCurrentGameName(), "finished");
    EXPECT_TRUE(flow().isUnlocked("locked_1"));
    EXPECT_EQ(request().layout, "Groups");
    EXPECT_TRUE(game("finished").isCompleted());
    game("finished").openElement("Steam", 0, false);
    step();
    EXPECT_EQ(request().layout, "Teaser");
    EXPECT_EQ(request().param, "later");
}
