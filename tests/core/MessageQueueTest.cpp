/*
 * Exercises text messages queued by name, together with the stat event that is sent when a waiting
 * REACTION_RESULT is replaced. A listener turns each event it receives into one line of text,
 * which the second test compares. The listener has to exist before the messages are added, or the
 * event would go unrecorded.
 */
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/MessageQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatRecorder : public EventListener {
public:
    StatRecorder() { subscribe(kEventCommonSendStatCstring); }
    bool onEvent(const Event& event) override
    {
        const char* sender = event.sender.text();
        const char* data = event.data.text();
        // Both pointers are tested first, because a std::string cannot be built from a null
        // pointer.
        stats.push_back(std::string(sender ? sender : "<none>") + " " + (data ? data : "<none>"));
        return false;
    }
    std::vector<std::string> stats;
};

} // namespace

TEST(MessageQueue, FirstInFirstOutByName)
{
    MessageQueue queue;
    queue.addMessage("a_list", "a");
    queue.addMessage("a_list", "b");
    // Names are case-sensitive: A_LIST finds nothing while a_list holds two messages.
    EXPECT_FALSE(queue.hasMessage("A_LIST"));
    EXPECT_EQ(queue.popMessage("A_LIST"), "");
    EXPECT_EQ(queue.popMessage("a_list"), "a");
    EXPECT_EQ(queue.popMessage("a_list"), "b");
    EXPECT_FALSE(queue.hasMessage("a_list"));
    EXPECT_EQ(queue.popMessage("a_list"), "");

    queue.addMessage("empty_text", "");
    // popMessage returns "" both for an empty message and for no message, so hasMessage is what
    // tells them apart.
    EXPECT_TRUE(queue.hasMessage("empty_text"));
    EXPECT_EQ(queue.popMessage("empty_text"), "");
    EXPECT_FALSE(queue.hasMessage("empty_text"));

    queue.addMessage("cleared", "x");
    queue.addMessage("cleared", "y");
    queue.clearMessages("cleared");
    queue.clearMessages("absent");
    EXPECT_FALSE(queue.hasMessage("cleared"));
    EXPECT_EQ(queue.popMessage("cleared"), "");

    SimpleMessageQueue simple;
    EXPECT_EQ(simple.pop(), "");
}

TEST(MessageQueue, OnlyTheNewestReactionResultWaits)
{
    StatRecorder recorder;
    MessageQueue queue;
    queue.addMessage("REACTION_RESULT", "first");
    EXPECT_TRUE(recorder.stats.empty());
    // The first result is still waiting here, so it is dropped and one stat is sent; popping then
    // gives "second" and nothing more.
    queue.addMessage("REACTION_RESULT", "second");
    EXPECT_EQ(recorder.stats, (std::vector<std::string>{"STAT_ERROR addMessage(REACTION_RESULT)"}));
    EXPECT_EQ(queue.popMessage("REACTION_RESULT"), "second");
    EXPECT_FALSE(queue.hasMessage("REACTION_RESULT"));

    // Other names keep every message.
    queue.addMessage("REACTION_ELEMENTS", "1");
    queue.addMessage("REACTION_ELEMENTS", "2");
    EXPECT_EQ(recorder.stats.size(), 1u);
}
