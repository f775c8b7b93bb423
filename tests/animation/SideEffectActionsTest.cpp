// The leaf actions that act once per start: commands, events, sounds and the
// removal of their target.
#include "ActionTestSupport.h"

#include "animation/ActionChain.h"
#include "animation/ActionPlaySound.h"
#include "animation/ActionRepeat.h"
#include "animation/ActionSendCmd.h"
#include "animation/ActionSendEvent.h"
#include "application/Application.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "platform/AudioFakes.h"
#include "support/TempDir.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Registered under "test_actions" while it lives.
class CommandProbe : public CommandHandler {
public:
    // The probe registers itself, so commands reach it as soon as it is constructed. The restart
    // test has two probes alive under the same name and expects the later one to receive the
    // command.
    CommandProbe() { CommandDispatcher::instance().registerHandler("test_actions", this); }
    ~CommandProbe() override { CommandDispatcher::instance().unregisterHandler("test_actions", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        // The word is stored before onCommand runs, so a callback that looks at words.size()
        // already counts the command it is handling.
        words.push_back(cmd);
        lastParams = params;
        if (onCommand)
            onCommand();
        return true;
    }
    std::vector<std::string> words;
    std::vector<std::string> lastParams;
    std::function<void()> onCommand;
};

// Listens to "e_action_test".
class EventProbe : public EventListener {
public:
    EventProbe() { subscribe("e_action_test"); }
    bool onEvent(const Event& event) override
    {
        ++count;
        sender = event.sender.object<ActionSendEvent>();
        // list() gives null when the event carries something other than a list. The marker text
        // keeps that case apart from an empty list, which stays an empty vector.
        const std::vector<std::string>* list = event.data.list();
        params = list != nullptr ? *list : std::vector<std::string>{"(no list)"};
        // "(no json)" means that no document was attached, while an empty string means that one
        // was attached without a usable "cmd", as with the text "not json".
        Json* json = event.data.json();
        cmd = json != nullptr ? json->get("cmd").asString() : std::string("(no json)");
        return false;
    }
    int count = 0;
    ActionSendEvent* sender = nullptr;
    std::vector<std::string> params;
    std::string cmd;
};

} // namespace

TEST(CommandActions, SendCmdDispatchesOncePerStartAfterItsDelay)
{
    CommandProbe probe;
    // The command has a delay of 0.5 and a duration of 3. Only the delay counts: the chain is
    // expected to finish in the update that sends.
    auto chain = loadAction<ActionChain>("<ActionChain><EfxScaleXY duration=\"1\"/>"
                                         "<EfxSendCmd delay=\"0.5\" duration=\"3\" handler=\"test_actions\" cmd=\"go\"/>"
                                         "</ActionChain>");
    // The scale ends in the fourth update; the command's own time starts in the fifth.
    step(*chain, 0.25, 5);
    EXPECT_TRUE(probe.words.empty());
    // Sixth update: the fifth brought the command's own time to 0.25, this one brings it to 0.5,
    // which meets the delay.
    step(*chain, 0.25);
    EXPECT_EQ(probe.words, std::vector<std::string>{"go"});
    EXPECT_TRUE(chain->isFinished());
    step(*chain, 0.25, 10);
    EXPECT_EQ(probe.words.size(), 1u);

    // Again after a reset.
    chain->reset();
    step(*chain, 0.25, 6);
    EXPECT_EQ(probe.words.size(), 2u);
}

TEST(CommandActions, SendCmdAlwaysHasAFirstParameter)
{
    // The param attribute fills the first slot, as an empty string when it is missing, and the
    // Param children follow it. A child without a value attribute is dropped, but one with an
    // empty value keeps its place: "a" with the children "b", none and "" arrives as {"a", "b",
    // ""}.
    struct Case {
        const char* xml;
        std::vector<std::string> params;
        const char* tag;
    } cases[] = {
        {"<EfxSendCmd handler=\"test_actions\" cmd=\"go\"/>", {""}, ""},
        {"<EfxSendCmd handler=\"test_actions\" cmd=\"go\" param=\"\" tag=\"t1\" id=\"i\"/>", {""}, "t1"},
        {"<EfxSendCmd handler=\"test_actions\" cmd=\"go\" param=\"a\">"
         "<Param value=\"b\"/><Param/><Param value=\"\"/></EfxSendCmd>",
         {"a", "b", ""}, ""},
        {"<EfxSendCmd handler=\"test_actions\" cmd=\"go\"><Param value=\"b\"/></EfxSendCmd>", {"", "b"}, ""},
    };
    for (const Case& c : cases) {
        CommandProbe probe;
        auto action = loadAction<ActionSendCmd>(c.xml);
        EXPECT_EQ(action->getCommand().handler, "test_actions") << c.xml;
        EXPECT_EQ(action->getCommand().tag, c.tag) << c.xml;
        // The id attribute is not taken into the command: the second case writes id="i" and still
        // expects an empty id.
        EXPECT_EQ(action->getCommand().id, "") << c.xml;
        step(*action, 0.1);
        EXPECT_TRUE(action->isFinished()) << c.xml;
        ASSERT_EQ(probe.words.size(), 1u) << c.xml;
        EXPECT_EQ(probe.lastParams, c.params) << c.xml;
    }

    // An empty word, or nobody under the name, sends nothing and finishes.
    for (const char* xml : {"<EfxSendCmd handler=\"test_actions\" param=\"a\"/>",
                            "<EfxSendCmd handler=\"test_actions\" cmd=\"\"/>",
                            "<EfxSendCmd handler=\"nobody_here\" cmd=\"go\"/>"}) {
        CommandProbe probe;
        auto action = loadAction<ActionSendCmd>(xml);
        step(*action, 0.1);
        EXPECT_TRUE(action->isFinished()) << xml;
        EXPECT_TRUE(probe.words.empty()) << xml;
    }

    // Made in code.
    CommandProbe probe;
    ActionSendCmd coded;
    Command command("coded", {"x", "y"}, "test_actions");
    coded.setCommand(command);
    // finish() on an action that was never updated still sends its command. The parameters go out
    // as set in code, with no empty first one put before "x".
    coded.finish();
    EXPECT_EQ(probe.words, std::vector<std::string>{"coded"});
    EXPECT_EQ(probe.lastParams, (std::vector<std::string>{"x", "y"}));
}

TEST(CommandActions, AHandlerMayRestartOrFinishTheTreeThatSentItsCommand)
{
    // A handler that restarts the tree (as a "play" with "force" to its
    // controller does) gets the command again on each new start.
    CommandProbe probe;
    auto chain = loadAction<ActionChain>(
        "<ActionChain><EfxSendCmd handler=\"test_actions\" cmd=\"again\"/><TestRecorder/></ActionChain>");
    // Restarts on the first and second command and leaves the chain alone on the third. Without
    // that limit each new start would send again and the chain would not end.
    probe.onCommand = [&] {
        if (probe.words.size() < 3)
            chain->reset();
    };
    step(*chain, 0.1, 6);
    EXPECT_EQ(probe.words.size(), 3u);
    EXPECT_TRUE(chain->isFinished());

    // A handler that jumps the tree to its end does not receive it twice.
    CommandProbe finisher;
    auto tree = loadAction<ActionChain>(
        "<ActionChain><EfxSendCmd handler=\"test_actions\" cmd=\"end\"/><EfxWait duration=\"9\"/></ActionChain>");
    // finish() is called from within the send, before the action has returned from it. The action
    // must already count as sent at that point, or finishing the tree would send the command
    // again.
    finisher.onCommand = [&] { tree->finish(); };
    step(*tree, 0.1);
    EXPECT_EQ(finisher.words.size(), 1u);
    EXPECT_TRUE(tree->isFinished());
}

TEST(EventActions, SendEventPostsItsParametersOrItsJson)
{
    // The param text is split at commas and semicolons, the pieces are trimmed and empty ones
    // dropped, so " a ;; b\t," gives {"a", "b"}. With neither param nor text the event still
    // carries a list, an empty one.
    struct Case {
        const char* xml;
        std::vector<std::string> params;
        const char* cmd;
    } cases[] = {
        {"<EfxSendEvent event=\"e_action_test\" param=\"stop\"/>", {"stop"}, "(no json)"},
        {"<EfxSendEvent event=\"e_action_test\" param=\"play, force\"/>", {"play", "force"}, "(no json)"},
        {"<EfxSendEvent event=\"e_action_test\" param=\" a ;; b\t,\"/>", {"a", "b"}, "(no json)"},
        {"<EfxSendEvent event=\"e_action_test\"/>", {}, "(no json)"},
        // With text the event carries the document and the parameters stay out.
        {"<EfxSendEvent event=\"e_action_test\" param=\"play\">{\"cmd\": \"stop\"}</EfxSendEvent>", {"(no list)"},
         "stop"},
        // Text that is not JSON is sent all the same.
        {"<EfxSendEvent event=\"e_action_test\">not json</EfxSendEvent>", {"(no list)"}, ""},
    };
    for (const Case& c : cases) {
        EventProbe probe;
        auto action = loadAction<ActionSendEvent>(c.xml);
        step(*action, 0.1, 3);
        EXPECT_TRUE(action->isFinished()) << c.xml;
        ASSERT_EQ(probe.count, 1) << c.xml;
        EXPECT_EQ(probe.sender, action.get()) << c.xml;
        EXPECT_EQ(probe.params, c.params) << c.xml;
        EXPECT_EQ(probe.cmd, c.cmd) << c.xml;
    }

    // Without a name it only finishes.
    EventProbe probe;
    auto unnamed = loadAction<ActionSendEvent>("<EfxSendEvent param=\"stop\"/>");
    step(*unnamed, 0.1);
    EXPECT_TRUE(unnamed->isFinished());
    ActionSendEvent coded;
    coded.setEvent("e_action_test");
    step(coded, 0);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(probe.params, std::vector<std::string>{});
}

TEST(EventActions, FinishingATreeSendsItsEventsAtOnce)
{
    EventProbe probe;
    auto chain = loadAction<ActionChain>(
        "<ActionChain><EfxWait duration=\"5\"/><EfxSendEvent event=\"e_action_test\" param=\"x\"/></ActionChain>");
    // Leaves the wait at 0.1 of its 5 s, so the event action has not started when finish() is
    // called. finish() must still run through it and send.
    step(*chain, 0.1);
    chain->finish();
    EXPECT_EQ(probe.count, 1);
    EXPECT_TRUE(chain->isFinished());
    step(*chain, 1, 10);
    EXPECT_EQ(probe.count, 1);
}

namespace {

// Puts a fake sound factory, a null device and an application in the global slots and loads a
// small sound list, so that a test can read from the fake how often a file was started.
class SoundActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = new audiotest::FakeFactory;
        SoundFactory::setInstance(factory);
        Device::setInstance(new NullDevice);
        Application::setInstance(&application);
        for (const char* file : {"click.wav", "hello.wav", "hello_sfx.wav"})
            dir.write(std::string("sounds/") + file, "x");
        // "hello" names both a sound and a voice, with different files, so the file that was
        // started tells which of the two the action chose.
        std::string xml = dir.write("sounds/sounds.xml", "<Sounds>"
                                                         "<Sound name=\"click\" preload=\"1\">click.wav</Sound>"
                                                         "<Sound name=\"hello\" preload=\"1\">hello_sfx.wav</Sound>"
                                                         "<Voice name=\"hello\" preload=\"1\">hello.wav</Voice>"
                                                         "</Sounds>");
        application.getSoundManager()->load(xml);
    }
    void TearDown() override
    {
        // Cleared first, while the application, the factory and the device are still installed.
        // The application must leave its global slot before the fixture goes, since it is a member
        // of the fixture.
        application.getSoundManager()->clear();
        Application::setInstance(nullptr);
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    // The count runs on through the whole test, so a caller that wants one action's share
    // subtracts an earlier reading.
    int starts(const std::string& file) { return factory->sound(dir.file("sounds/" + file))->starts.load(); }

    TempDir dir;
    audiotest::FakeFactory* factory = nullptr;
    Application application;
};

} // namespace

TEST_F(SoundActions, PlaySoundPlaysOncePerStart)
{
    // Once per cycle of a repeat.
    auto repeat = loadAction<ActionRepeat>("<ActionRepeat repeat=\"3\"><EfxPlaySound sound=\"click\"/></ActionRepeat>");
    step(*repeat, 0.1, 6);
    EXPECT_TRUE(repeat->isFinished());
    EXPECT_EQ(starts("click.wav"), 3);

    struct Case {
        const char* xml;
        int effect;
        int voice;
    } cases[] = {
        {"<EfxPlaySound sound=\"hello\"/>", 1, 0},
        {"<EfxPlaySound sound=\"hello\" voice=\"1\"/>", 0, 1},
        // A flag is a number: "true" reads as 0.
        {"<EfxPlaySound sound=\"hello\" voice=\"true\"/>", 1, 0},
        {"<EfxPlaySound sound=\"unknown\"/>", 0, 0},
        {"<EfxPlaySound/>", 0, 0},
    };
    for (const Case& c : cases) {
        int effect = starts("hello_sfx.wav");
        int voice = starts("hello.wav");
        auto action = loadAction<ActionPlaySound>(c.xml);
        step(*action, 0.1, 2);
        EXPECT_TRUE(action->isFinished()) << c.xml;
        EXPECT_EQ(starts("hello_sfx.wav") - effect, c.effect) << c.xml;
        EXPECT_EQ(starts("hello.wav") - voice, c.voice) << c.xml;
    }

    ActionPlaySound coded;
    coded.setSound("click");
    coded.finish();
    // Three starts from the repeat's cycles and one from finish() on an action that was never
    // updated.
    EXPECT_EQ(starts("click.wav"), 4);
}

TEST(RemovalActions, MarkedForDeleteRemovesItsTargetAfterTheAnimation)
{
    Widget parent("parent");
    auto* temporary = new Widget("temporary");
    temporary->setOwnedByParent(true);
    parent.addChild(temporary, 0, false);
    auto chain =
        loadAction<ActionChain>("<ActionChain><EfxScaleXY duration=\"0.5\"/><EfxMarkedForDelete/></ActionChain>");
    chain->bind(nullptr, temporary);

    step(*chain, 0.25, 2);
    EXPECT_FALSE(temporary->isMarkedForRemoval());
    step(*chain, 0.25);
    // Marking is not deleting: the widget still exists here and goes in the parent's next update.
    // After that the pointer must not be used, so the search goes by name.
    EXPECT_TRUE(temporary->isMarkedForRemoval());
    EXPECT_TRUE(chain->isFinished());
    parent.update(secs(0.25));
    EXPECT_EQ(parent.findChild("temporary", false), nullptr);

    // Played again with the target gone, and without one, it only finishes.
    chain->reset();
    step(*chain, 0.25, 3);
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(chain->getChild(1)->getTarget(), nullptr);
}
