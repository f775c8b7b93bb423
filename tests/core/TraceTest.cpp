/*
 * Sends events, commands and layout lines through an open trace in a temporary folder and compares
 * the whole file with the expected text, so the order of the lines counts as much as their
 * wording.
 */
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct Sender {};

} // namespace

TEST(Trace, OneLinePerEventKindCommandAndLayout)
{
    TempDir dir;
    ASSERT_TRUE(Trace::open(dir.file("t.txt")));
    // From here events and dispatched commands write their own lines; only the layout line is
    // written directly.
    Trace::observeEventsAndCommands();
    std::vector<std::string> list{"a", "b"};
    Json json("{\"k\":1}");
    Sender sender;
    sendNamedEvent("e_none");
    sendNamedEvent("e_text", EventValue(), EventValue("two\nlines"));
    sendNamedEvent("e_int", EventValue(), EventValue(42));
    sendNamedEvent("e_list", EventValue(), EventValue(list));
    sendNamedEvent("e_json", EventValue(), EventValue(&json));
    sendNamedEvent("e_object", EventValue(), EventValue(&sender));
    // One command a handler takes, one sent to a name nobody holds.
    CommandHandler taker;
    // The empty name matches the empty third argument of the exit command, which the trace shows
    // as "-".
    CommandDispatcher::instance().registerHandler("", &taker);
    CommandDispatcher::instance().dispatch(Command("exit", {}, ""));
    // The dispatcher outlives this local handler, so it must leave before the test ends.
    CommandDispatcher::instance().unregisterHandler("", &taker);
    CommandDispatcher::instance().dispatch(Command("show", {"a", "b c"}, "cur_layout"));
    Trace::write("layout", "MainMenu");
    Trace::close();
    Trace::write("layout", "not written");
    std::string text = TempDir::read(dir.file("t.txt"));
    std::string expected = "event e_none\n"
                           "event e_text two\\nlines\n"
                           "event e_int 42\n"
                           "event e_list a,b\n"
                           "event e_json " + json.toString("") + "\n"
                           "event e_object " + EventValue(&sender).toString() + "\n"
                           "command - exit\n"
                           "nohandler cur_layout show a \"b c\"\n"
                           "layout MainMenu\n";
    EXPECT_EQ(text, expected);
    // A missing folder is not made: open reports failure instead.
    EXPECT_FALSE(Trace::open(dir.file("missing/folder/t.txt")));
}
