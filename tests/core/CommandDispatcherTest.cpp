/*
 * Checks how commands travel from XML or a constructor to a registered handler, using recording
 * handlers and the one process-wide dispatcher. A command names its handler; dispatch looks that
 * name up, calls the handler and returns its answer, or false when nobody is registered. Because
 * the dispatcher instance is shared by the tests of the process, each test uses its own names and
 * leaves none of its handlers or observers behind. Later cases cover handlers that unregister or
 * delete themselves during a call.
 */
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/XmlUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what it receives and returns a preset answer. calls grows with each command while
// lastParams keeps just the latest parameters, so calls.size() tells whether a dispatch reached
// this object even when the answer is false.
class Handler : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        calls.push_back(cmd);
        lastParams = params;
        return answer;
    }
    std::vector<std::string> calls;
    std::vector<std::string> lastParams;
    bool answer = true;
};

} // namespace

TEST(CommandDispatcher, RegistrationAndDispatch)
{
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    Handler first, second;
    const Command command("open", {"Shop", "crossfade"}, "test_registry");

    EXPECT_FALSE(dispatcher.dispatch(command));  // nobody registered

    dispatcher.registerHandler("test_registry", &first);
    // A name holds one handler: the second registration replaces the first without an unregister,
    // so first.calls stays empty below.
    dispatcher.registerHandler("test_registry", &second);
    EXPECT_TRUE(dispatcher.dispatch(command));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"open"}));
    EXPECT_EQ(second.lastParams, (std::vector<std::string>{"Shop", "crossfade"}));

    // A handler that answers false has still been called. This dispatch is the second entry in
    // second.calls and the one after the unregister attempt is the third, hence the size of 3.
    second.answer = false;
    EXPECT_FALSE(dispatcher.dispatch(command));

    // The first pointer cannot remove its successor; a null pointer removes any.
    second.answer = true;
    dispatcher.unregisterHandler("test_registry", &first);
    EXPECT_TRUE(dispatcher.dispatch(command));
    EXPECT_EQ(second.calls.size(), 3u);
    dispatcher.unregisterHandler("test_registry", nullptr);
    EXPECT_FALSE(dispatcher.dispatch(command));
    EXPECT_EQ(second.calls.size(), 3u);

    // Registering a null pointer is accepted, and a dispatch to that name then answers false
    // instead of calling through null.
    dispatcher.registerHandler("test_registry", nullptr);
    EXPECT_FALSE(dispatcher.dispatch(command));
    dispatcher.unregisterHandler("test_registry", nullptr);

    CommandHandler plain;
    dispatcher.registerHandler("test_plain", &plain);
    EXPECT_FALSE(dispatcher.dispatch(Command("anything", {}, "test_plain")));
    dispatcher.unregisterHandler("test_plain", &plain);
}

TEST(CommandDispatcher, HandlerMayChangeTheRegistryAndObserverSeesAll)
{
    // Removes its own entry while dispatch is still inside the call, so dispatch must not rely on
    // that entry once the handler returns.
    class Unregistering : public CommandHandler {
    public:
        bool handleCommand(const std::string&, const std::vector<std::string>&) override
        {
            CommandDispatcher::instance().unregisterHandler("test_self", this);
            return true;
        }
    } self;
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    std::vector<std::string> seen;
    // The lambda holds seen by reference and the dispatcher outlives this test, so the observer
    // has to be reset before seen goes out of scope.
    dispatcher.setObserver(
        [&](const Command& c, bool taken) { seen.push_back(c.handler + " " + c.cmd + (taken ? " taken" : " lost")); });
    dispatcher.registerHandler("test_self", &self);
    EXPECT_TRUE(dispatcher.dispatch(Command("go", {}, "test_self")));
    // The handler left the registry: the observer hears that nobody takes it.
    EXPECT_FALSE(dispatcher.dispatch(Command("go", {}, "test_self")));
    dispatcher.setObserver(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"test_self go taken", "test_self go lost"}));

    const Command tagged("w", {"p"}, "h", "pressed");
    EXPECT_EQ(tagged.tag, "pressed");
    EXPECT_TRUE(tagged.id.empty());
    EXPECT_FALSE(tagged.completed);
}

TEST(Command, ReadFromXml)
{
    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document,
                                 "<Button>"
                                 "<Click cmd=\"layout\" param=\"Shop\"><Param value=\"crossfade\"/><Param/></Click>"
                                 "<Click cmd=\"url\"/>"
                                 "<Click cmd=\"say\" param=\"\" handler=\"cur_layout\" tag=\"pressed\" id=\"c1\"/>"
                                 "<Click param=\"no word\"/>"
                                 "<Other cmd=\"skipped\"/>"
                                 "</Button>"));
    std::vector<Command> commands;
    readCommandsFromXml("Click", document.RootElement(), commands);
    // Five children give three commands: the Click without cmd is dropped and Other has a
    // different element name. The Param without a value also adds no parameter to the first
    // command.
    ASSERT_EQ(commands.size(), 3u);

    EXPECT_EQ(commands[0].cmd, "layout");
    EXPECT_EQ(commands[0].params, (std::vector<std::string>{"Shop", "crossfade"}));
    EXPECT_EQ(commands[0].handler, "");
    EXPECT_EQ(commands[0].tag, "");
    EXPECT_EQ(commands[0].id, "");

    EXPECT_EQ(commands[1].cmd, "url");
    EXPECT_TRUE(commands[1].params.empty());

    EXPECT_EQ(commands[2].params, (std::vector<std::string>{""}));
    EXPECT_EQ(commands[2].handler, "cur_layout");
    EXPECT_EQ(commands[2].tag, "pressed");
    EXPECT_EQ(commands[2].id, "c1");
    EXPECT_FALSE(commands[2].completed);

    // The element itself, as an episode condition reads it; null reads nothing.
    readCommandFromXml(document.RootElement()->FirstChildElement("Other"), commands);
    readCommandFromXml(nullptr, commands);
    readCommandsFromXml("Click", nullptr, commands);
    // Reading appends to the vector: the three earlier commands stay, Other adds one and the two
    // null calls add none.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[3].cmd, "skipped");

    // The first command reaches the handler registered under "".
    Handler application;
    CommandDispatcher::instance().registerHandler("", &application);
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(commands[0]));
    CommandDispatcher::instance().unregisterHandler("", &application);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"layout"}));
    EXPECT_EQ(application.lastParams, (std::vector<std::string>{"Shop", "crossfade"}));
}

namespace {

// Deletes itself when it receives "close".
class SelfDeletingHandler : public CommandHandler {
public:
    // The counter belongs to the test, so it can be read after the handler has deleted itself.
    explicit SelfDeletingHandler(int* calls) : calls_(calls) {}
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override
    {
        // Counts first, since no member may be touched after delete this; the return below uses
        // none.
        ++*calls_;
        if (cmd == "close")
            delete this;
        return true;
    }

private:
    int* calls_;
};

} // namespace

TEST(CommandDispatcher, DestroyedHandlersLeaveTheRegistry)
{
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    const Command toA("x", {}, "test_gone_a");
    const Command toB("x", {}, "test_gone_b");

    // Registered under two names and deleted without unregistering: neither
    // name reaches it (a use after free under AddressSanitizer otherwise).
    auto* gone = new Handler;
    dispatcher.registerHandler("test_gone_a", gone);
    dispatcher.registerHandler("test_gone_b", gone);
    EXPECT_EQ(dispatcher.namesOf(gone), (std::vector<std::string>{"test_gone_a", "test_gone_b"}));
    // Handler declares no destructor, so leaving the registry has to come from its base class.
    delete gone;
    EXPECT_FALSE(dispatcher.dispatch(toA));
    EXPECT_FALSE(dispatcher.dispatch(toB));

    // A newer handler under one of the names survives its predecessor's deletion.
    auto* old = new Handler;
    Handler newer;
    dispatcher.registerHandler("test_gone_a", old);
    dispatcher.registerHandler("test_gone_b", old);
    dispatcher.registerHandler("test_gone_b", &newer);
    // Taking over a name also takes it from the old handler's list, so deleting old afterwards
    // clears test_gone_a alone.
    EXPECT_EQ(dispatcher.namesOf(old), (std::vector<std::string>{"test_gone_a"}));
    delete old;
    EXPECT_FALSE(dispatcher.dispatch(toA));
    EXPECT_TRUE(dispatcher.dispatch(toB));
    EXPECT_EQ(newer.calls.size(), 1u);
    dispatcher.unregisterHandler("test_gone_b", &newer);
    EXPECT_TRUE(dispatcher.namesOf(&newer).empty());

    // Deleted inside its own handleCommand: the dispatch returns cleanly and the
    // next one finds nobody.
    int calls = 0;
    // Must be made with new, as close ends in delete this; nothing else here frees it.
    dispatcher.registerHandler("test_gone_a", new SelfDeletingHandler(&calls));
    EXPECT_TRUE(dispatcher.dispatch(Command("close", {}, "test_gone_a")));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dispatcher.dispatch(Command("close", {}, "test_gone_a")));
    EXPECT_EQ(calls, 1);
}
