/*
 * Checks how Script turns text into a list of commands and how it refuses bad text. parse() takes
 * the text and a file name that goes into error messages, and fills commands() with the word,
 * arguments, raw rest and line number of each command. Event lines are also sorted by the kind of
 * value they carry. A refused text gives false and a message of the form file:line: reason. load()
 * is tested for a path that cannot be opened.
 */
#include "automation/Script.h"

#include <gtest/gtest.h>

TEST(Script, ParsesEveryCommandAndComments)
{
    Script script;
    std::string error;
    // The checks below use fixed indexes into this text, so a new command belongs at the end; one
    // put in the middle shifts the indexes and line numbers after it.
    const char* text = "# a comment line\n"
                       "wait 3   # three steps\n"
                       "tap 100 200.5\n"
                       "down 1 2\nmove 3 4\nup 5 6\n"
                       "key back\n"
                       "cmd - exit now # trailing\n"
                       "event e_plain\n"
                       "event e_json {\"a\": \"#not a comment\"}\n"
                       "focus lost\nfocus gained\n"
                       "screenshot out.png\n"
                       "react main_game_1 fire water\n"
                       "dump tree.txt\n"
                       "dialog dialogs/info_dialog.xml 12\n"
                       "\n"
                       "quit\n"
                       "hover 512 468.5\n"
                       "wait until tools\n"
                       "wait until tools 5 # bounded\n"
                       "clock +86400\n"
                       "key x\n"
                       "swipe-move\n"
                       "memory warning\n"
                       "dismiss\n"
                       "wait until web 30\n";
    ASSERT_TRUE(script.parse(text, "s.txt", error)) << error;
    const auto& c = script.commands();
    // The comment line at the top and the blank line before quit give no command, so 27 lines of
    // text make 25 commands.
    ASSERT_EQ(c.size(), 25u);
    EXPECT_EQ(c[19].word, "clock");
    // The plus sign stays in the argument: the parser checks the form but hands the text on
    // unconverted.
    EXPECT_EQ(c[19].args, std::vector<std::string>{"+86400"});
    EXPECT_EQ(c[20].word, "key");
    EXPECT_EQ(c[20].args, std::vector<std::string>{"x"});
    EXPECT_EQ(c[21].word, "swipe-move");
    EXPECT_EQ(c[22].word, "memory");
    EXPECT_EQ(c[22].args, std::vector<std::string>{"warning"});
    EXPECT_EQ(c[23].word, "dismiss");
    EXPECT_EQ(c[24].args, (std::vector<std::string>{"until", "web", "30"}));
    EXPECT_EQ(c[0].word, "wait");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].args, std::vector<std::string>{"3"});
    // The trailing comment is cut off before the line is split, and the lone dash stays as an
    // ordinary argument in the handler's place.
    EXPECT_EQ(c[6].args, (std::vector<std::string>{"-", "exit", "now"}));
    EXPECT_EQ(c[7].args, std::vector<std::string>{"e_plain"});
    EXPECT_EQ(c[7].rest, "");
    // The JSON part is kept as raw text, so a # inside it does not start a comment as it would
    // after other commands.
    EXPECT_EQ(c[8].rest, "{\"a\": \"#not a comment\"}");
    EXPECT_EQ(c[14].args, (std::vector<std::string>{"dialogs/info_dialog.xml", "12"}));
    EXPECT_EQ(c[15].word, "quit");
    EXPECT_EQ(c[15].line, 18);
    EXPECT_EQ(c[16].args, (std::vector<std::string>{"512", "468.5"}));
    EXPECT_EQ(c[17].word, "wait");
    EXPECT_EQ(c[17].args, (std::vector<std::string>{"until", "tools"}));
    EXPECT_EQ(c[18].args, (std::vector<std::string>{"until", "tools", "5"}));
}

TEST(Script, BadLinesNameFileAndLine)
{
    struct Case { const char* text; const char* error; };
    // Rows cover a missing argument, one too many and one of the wrong form. For a bounded wait 0
    // and 601 are the first values outside the range of 1 to 600. Rows whose fault is on a later
    // line show that the message counts lines, and the row with control bytes shows that an
    // unknown word is echoed unchanged.
    const Case cases[] = {
        {"wait 1\nwait 2\ntapp 1 2\n", "s.txt:3: unknown command tapp"},
        {"wait x\n", "s.txt:1: wait needs a number of steps"},
        {"wait -1\n", "s.txt:1: wait needs a number of steps"},
        {"tap 1\n", "s.txt:1: tap needs X and Y"},
        {"tap 1 y\n", "s.txt:1: tap needs X and Y"},
        {"hover 1\n", "s.txt:1: hover needs X and Y"},
        {"wait 1\nwheel 0\n", "s.txt:2: wheel needs DX and DY"},
        {"wheel 0 down\n", "s.txt:1: wheel needs DX and DY"},
        {"key home\n", "s.txt:1: key takes back or one printable character"},
        {"key  \n", "s.txt:1: key takes back or one printable character"},
        {"cmd -\n", "s.txt:1: cmd needs a handler and a word"},
        {"event\n", "s.txt:1: event needs a name"},
        {"event e \"a\" \"b\"\n", "s.txt:1: event: a text value is one JSON string"},
        {"event e \"a\n", "s.txt:1: event: a text value is one JSON string"},
        {"focus away\n", "s.txt:1: focus takes lost or gained"},
        {"screenshot\n", "s.txt:1: screenshot needs a file name"},
        {"quit now\n", "s.txt:1: quit takes nothing"},
        {"swipe-move 1 2\n", "s.txt:1: swipe-move takes nothing"},
        {"memory\n", "s.txt:1: memory takes warning"},
        {"memory low\n", "s.txt:1: memory takes warning"},
        {"dismiss all\n", "s.txt:1: dismiss takes nothing"},
        {"react a b\n", "s.txt:1: react needs a package and two elements"},
        {"dialog\n", "s.txt:1: dialog needs a layout file and an optional numeric tag"},
        {"dialog a.xml x\n", "s.txt:1: dialog needs a layout file and an optional numeric tag"},
        {"dialog a.xml 1 2\n", "s.txt:1: dialog needs a layout file and an optional numeric tag"},
        {"\x01\x02garbage \xff\n", "s.txt:1: unknown command \x01\x02garbage"},
        {"wait until\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait until dawn\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait until tools 0\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait until tools 601\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait until tools x\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait until tools 5 6\n", "s.txt:1: wait until needs tools and an optional bound of 1 to 600 seconds"},
        {"wait 5 until\n", "s.txt:1: wait needs a number of steps"},
        {"wait 1\nclock -5\n", "s.txt:2: clock takes +SECONDS, a whole number of seconds to move the wall clock forward"},
        {"clock 5\n", "s.txt:1: clock takes +SECONDS, a whole number of seconds to move the wall clock forward"},
        {"clock +\n", "s.txt:1: clock takes +SECONDS, a whole number of seconds to move the wall clock forward"},
        {"clock +1.5\n", "s.txt:1: clock takes +SECONDS, a whole number of seconds to move the wall clock forward"},
        {"clock +1 +2\n", "s.txt:1: clock takes +SECONDS, a whole number of seconds to move the wall clock forward"},
    };
    for (const Case& c : cases) {
        // A new Script for each row, so the empty command list below cannot be a leftover from
        // another row.
        Script script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
        // A failed parse leaves nothing to run, even when good lines came first: in the first row
        // two valid waits precede the bad word, and neither is kept.
        EXPECT_TRUE(script.commands().empty());
    }
}

TEST(Script, MissingFileIsAnError)
{
    Script script;
    std::string error;
    EXPECT_FALSE(script.load("/nonexistent/script.txt", error));
    // The message has to name the path; its other wording is left open.
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(Script, QuotedFieldsHoldSpaces)
{
    Script script;
    std::string error;
    // With the C++ escapes removed, the last field reads "a \"b\" \\c" in the script. Inside
    // quotes a backslash makes the next quote or backslash literal, which gives a "b" \c.
    ASSERT_TRUE(script.parse("react main_game_1 \"White russian\" \"a \\\"b\\\" \\\\c\" # comment\n"
                             "cmd - show \"two words\"\n",
                             "s.txt", error))
        << error;
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].args, (std::vector<std::string>{"main_game_1", "White russian", "a \"b\" \\c"}));
    EXPECT_EQ(script.commands()[1].args, (std::vector<std::string>{"-", "show", "two words"}));

    EXPECT_FALSE(script.parse("wait 1\nreact main_game_1 \"White russian Ice\n", "s.txt", error));
    // Columns count from 1 and point at the opening quote: react and a space take 6, main_game_1
    // and a space 12 more, so the quote stands at 19.
    EXPECT_EQ(error, "s.txt:2: the quote at column 19 is not closed");
    // The JSON of an event is not split into fields.
    ASSERT_TRUE(script.parse("event e_json {\"a\": \"x\\\"}\n", "s.txt", error)) << error;
    // The escaped quote leaves this JSON string open, yet the line is accepted and kept as
    // written. Index 0 holds the event because a new parse replaces the commands of the earlier
    // one.
    EXPECT_EQ(script.commands()[0].rest, "{\"a\": \"x\\\"}");
}

TEST(Script, PushTakesAPayloadOrAToken)
{
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("push {\"aps\":{\"alert\":\"a # b\"}, \"zemble\":{\"id\":\"n\"}}  \n"
                             "push token 0a1b2c\npush token -\n",
                             "s.txt", error))
        << error;
    ASSERT_EQ(script.commands().size(), 3u);
    // The # inside the payload survives, while the spaces after the closing brace are dropped.
    EXPECT_EQ(script.commands()[0].rest, "{\"aps\":{\"alert\":\"a # b\"}, \"zemble\":{\"id\":\"n\"}}");
    EXPECT_EQ(script.commands()[1].args, (std::vector<std::string>{"token", "0a1b2c"}));
    // A dash stands for the empty token, since a token left out altogether is an error, as the
    // list of bad lines shows.
    EXPECT_EQ(script.commands()[2].args, (std::vector<std::string>{"token", ""}));

    // Between them these lack a payload, give plain text in its place, lack the token, use capital
    // letters in it, or give two tokens.
    for (const char* bad : {"push\n", "push hello\n", "push token\n", "push token ABC\n", "push token a b\n"}) {
        Script wrong;
        EXPECT_FALSE(wrong.parse(bad, "s.txt", error)) << bad;
        // rfind with position 0 matches only at the start of the text, so this checks the prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(error.rfind("s.txt:1: push", 0), 0u) << error;
    }
}

TEST(Script, EventValuesGiveTextIntegerOrDocumentData)
{
    using Data = ScriptCommand::Data;
    struct Case {
        const char* line;
        Data data;
        const char* text;
        int64_t integer;
    };
    // A quoted value is text with its escapes decoded, and empty quotes still count as text rather
    // than no data. Whole numbers are integers as long as they fit 64 signed bits:
    // 9223372036854775807 does, while one more falls back to a document, as do fractions, objects
    // and arrays. The field that does not belong to the kind stays empty or 0.
    const Case cases[] = {
        {"event e", Data::None, "", 0},
        {"event e # only a comment", Data::None, "", 0},
        {"event e \"Water,Water,Sea,\\n\"", Data::Text, "Water,Water,Sea,\n", 0},
        {"event e \"White \\\"russian\\\"\"  ", Data::Text, "White \"russian\"", 0},
        {"event e \"\"", Data::Text, "", 0},
        {"event e 1", Data::Integer, "", 1},
        {"event e -42", Data::Integer, "", -42},
        {"event e 9223372036854775807", Data::Integer, "", INT64_MAX},
        {"event e 9223372036854775808", Data::Document, "", 0},
        {"event e 1.5", Data::Document, "", 0},
        {"event e {\"cmd\":\"stop\"}", Data::Document, "", 0},
        {"event e [\"zarovuda\"]", Data::Document, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script script;
        std::string error;
        // Parsing must succeed before the first command is read; ASSERT ends the test here instead
        // of letting at(0) throw on an empty list.
        ASSERT_TRUE(script.parse(std::string(c.line) + "\n", "s.txt", error)) << error;
        const ScriptCommand& command = script.commands().at(0);
        EXPECT_EQ(command.data, c.data);
        EXPECT_EQ(command.text, c.text);
        EXPECT_EQ(command.integer, c.integer);
    }
}
