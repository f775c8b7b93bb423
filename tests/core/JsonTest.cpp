/*
 * Checks the JSON document class as reader, node tree and writer. Text is parsed into a Json that
 * owns the nodes, JsonNode handles read and change them, and toString writes them back; several
 * tests go round this loop and compare. The reader accepts more than strict JSON but reports a
 * fixed message and line for what it refuses. Reads with the wrong type, missing members and null
 * handles give fallbacks and not failures. Limits on number size and nesting depth are pinned with
 * exact values.
 */
#include "core/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Compares two nodes: names, types, and the values of every scalar.
void expectSameTree(JsonNode a, JsonNode b, const std::string& path)
{
    // An ASSERT leaves just this call, so the comparison of siblings higher up goes on after a
    // mismatch.
    ASSERT_EQ(a.type(), b.type()) << path;
    EXPECT_EQ(a.name(), b.name()) << path;
    EXPECT_EQ(a.asStringOr("<none>"), b.asStringOr("<none>")) << path;
    // Must come before the walk: the loop watches `ca` alone and relies on `cb` having as many
    // nodes.
    ASSERT_EQ(a.childCount(), b.childCount()) << path;
    JsonNode ca = a.firstChild();
    JsonNode cb = b.firstChild();
    for (int i = 0; !ca.isNull(); ++i, ca.next(), cb.next())
        expectSameTree(ca, cb, path + "/" + std::to_string(i));
}

} // namespace

TEST(Json, ReadsTheTolerantFormAndReportsFixedErrors)
{
    struct Case {
        const char* text;
        const char* error;  // null: parses
        int line;
    };
    const Case cases[] = {
        {"{\"a\"=1;\"b\"=[1 2 3]}", nullptr, 0},
        {"", nullptr, 0},
        {" {}", "Unexpected character", 1},
        {"[12a]", "Bad integer number", 1},
        {"[1.2.3]", "Bad float number", 1},
        {"{}{}", "Second root. Only one root allowed", 1},
        {"{}]", "Mismatch closing brace/bracket", 1},
        {"{}x", "Unexpected character", 1},
        {"[1", "Not all objects/arrays have been properly closed", 1},
        {"[\"abc", "Not all objects/arrays have been properly closed", 1},
        {"[\"\\x\"]", "Unrecognized escape sequence", 1},
        {"[\"\\u12g4\"]", "Bad unicode codepoint", 1},
        {"[\"a\tb\"]", "Control characters not allowed in strings", 1},
        {"[nul]", "Unknown identifier", 1},
        {"[1 : 2]", "Unexpected character", 1},
        {"{\n\"a\":\n12a}", "Bad integer number", 3},
        {"{\"x\\ny\":\n12a}", "Bad integer number", 2},
    };
    for (const Case& c : cases) {
        Json json(c.text);
        if (!c.error) {
            EXPECT_EQ(json.errorDescription(), nullptr) << c.text;
            EXPECT_FALSE(json.root().isNull()) << c.text;
            continue;
        }
        ASSERT_NE(json.errorDescription(), nullptr) << c.text;
        EXPECT_STREQ(json.errorDescription(), c.error) << c.text;
        EXPECT_EQ(json.errorLine(), c.line) << c.text;
        // A failed parse keeps none of the nodes read so far and leaves a null root. Empty input
        // differs: it is no error and gives an empty object.
        EXPECT_TRUE(json.isEmpty()) << c.text;
        EXPECT_TRUE(json.root().isNull()) << c.text;
    }

    Json empty("");
    EXPECT_TRUE(empty.root().isObject());
    EXPECT_TRUE(empty.isEmpty());

    Json tolerant("{\"a\"=1;\"b\"=[1 2 3]}");
    Json strict("{\"a\":1,\"b\":[1,2,3]}");
    expectSameTree(tolerant.root(), strict.root(), "");
    EXPECT_EQ(tolerant.get("a").asInt(), 1);
    JsonNode b = tolerant.get("b");
    ASSERT_TRUE(b.isArray());
    ASSERT_EQ(b.childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.at(i).type(), JSON_INT);
        EXPECT_EQ(b.at(i).asInt(), i + 1);
    }
    EXPECT_TRUE(b.at(3).isNull());
    // Indexing a scalar gives a null handle, just like an index past the end of an array.
    EXPECT_TRUE(tolerant.get("a").at(0).isNull());
}

TEST(Json, NumbersStringsAndPendingNames)
{
    // An exponent without digits counts as none, so 1e is the float 1.0, and a lone minus is the
    // integer 0. An exponent makes a number a float even without a decimal point.
    Json numbers("[1e 1.5e0 - -12 1e-2 2.5E+1]");
    JsonNode n = numbers.root();
    ASSERT_EQ(n.childCount(), 6);
    EXPECT_EQ(n.at(0).type(), JSON_FLOAT);
    EXPECT_FLOAT_EQ(n.at(0).asFloat(), 1.0f);
    EXPECT_EQ(n.at(1).type(), JSON_FLOAT);
    EXPECT_FLOAT_EQ(n.at(1).asFloat(), 1.5f);
    EXPECT_EQ(n.at(2).type(), JSON_INT);
    EXPECT_EQ(n.at(2).asInt(), 0);
    EXPECT_EQ(n.at(3).asInt(), -12);
    EXPECT_FLOAT_EQ(n.at(4).asFloat(), 0.01f);
    EXPECT_FLOAT_EQ(n.at(5).asFloat(), 25.0f);

    Json unicode("[\"\\u00e9\\u20AC\\n\\/\"]");
    // The code points become UTF-8: 00e9 takes two bytes and 20AC three. The escaped slash is
    // stored as a plain one.
    EXPECT_EQ(unicode.root().at(0).asString(), "\xC3\xA9\xE2\x82\xAC\n/");

    // The object closes before "k" gets a value. The name stays pending and goes to the next value
    // read, the 7 in the surrounding array, so the object itself is empty.
    Json pending("[{\"k\"},7]");
    ASSERT_EQ(pending.root().childCount(), 2);
    EXPECT_EQ(pending.root().at(1).name(), "k");
    EXPECT_EQ(pending.root().at(1).asInt(), 7);

    Json literals("{\"n\":null \"t\":true \"f\":false}");
    EXPECT_TRUE(literals.get("n").isNullValue());
    // Two questions that are easy to mix up: isNull asks whether the handle points at no node,
    // isNullValue whether reading it gives null. A stored null answers yes to the second alone, a
    // missing member to both.
    EXPECT_FALSE(literals.get("n").isNull());
    EXPECT_TRUE(literals.get("t").asBool());
    EXPECT_FALSE(literals.get("f").asBoolOr(true));
    EXPECT_TRUE(literals.get("missing").isNull());
    EXPECT_TRUE(literals.get("missing").isNullValue());
}

TEST(Json, TypedReadsAndSetters)
{
    Json json("{\"f\":1.5,\"i\":-7,\"s\":\"x\",\"b\":true,\"n\":null,\"o\":{},\"big\":3e20}");
    // Reading a float as text gives seven decimals, while the writer below gives six.
    EXPECT_EQ(json.get("f").asStringOr("d"), "1.5000000");
    EXPECT_EQ(json.get("f").asInt(), 1);
    EXPECT_EQ(json.get("i").asStringOr("d"), "-7");
    EXPECT_FLOAT_EQ(json.get("i").asFloat(), -7.0f);
    EXPECT_EQ(json.get("b").asStringOr("d"), "true");
    EXPECT_EQ(json.get("n").asStringOr("d"), "null");
    EXPECT_EQ(json.get("o").asStringOr("d"), "d");
    EXPECT_EQ(json.get("missing").asStringOr("d"), "d");
    EXPECT_EQ(json.get("s").asIntOr(5), 5);
    // Numbers are not turned into booleans: -7 would be true by C++ rules, but the fallback false
    // comes back.
    EXPECT_FALSE(json.get("i").asBoolOr(false));
    EXPECT_EQ(json.get("big").asInt(), 2147483647);  // saturates instead of overflowing

    json.get("f").setInt(3);  // type mismatch: unchanged
    EXPECT_EQ(json.get("f").type(), JSON_FLOAT);
    EXPECT_FLOAT_EQ(json.get("f").asFloat(), 1.5f);
    json.get("s").setBool(true);
    EXPECT_EQ(json.get("s").asString(), "x");
    json.get("i").setInt(9);
    EXPECT_EQ(json.get("i").asInt(), 9);

    // add returns an existing member whatever type is asked for.
    JsonNode existing = json.add("s", JSON_INT);
    EXPECT_EQ(existing.type(), JSON_STRING);
    EXPECT_EQ(existing.asString(), "x");
    // Still the seven members of the source text: asking for "s" again appended nothing.
    EXPECT_EQ(json.root().childCount(), 7);

    JsonNode text = json.add("t", JSON_STRING);
    // A string without text counts as absent for asStringOr, whether it was just added or set to
    // "". The writer still shows it as a pair of quotes.
    EXPECT_EQ(text.asStringOr("d"), "d");
    text.setString("");
    EXPECT_EQ(text.asStringOr("d"), "d");
    EXPECT_EQ(text.toString(""), "\"\"");
    text.setString("hello");
    EXPECT_EQ(json.get("t").asString(), "hello");

    JsonNode list = json.add("list", JSON_ARRAY);
    // Elements have no name to find again, so adding twice with "" appends two nodes, unlike named
    // members.
    list.add("", JSON_INT).setInt(1);
    list.add("", JSON_INT).setInt(2);
    EXPECT_EQ(list.childCount(), 2);

    // A default handle points at no node. Calls on it do nothing and give null, false, 0 or an
    // empty text, so lookups can be chained without a check after each step.
    JsonNode none;
    EXPECT_TRUE(none.add("x", JSON_INT).isNull());
    EXPECT_FALSE(none.next());
    EXPECT_EQ(none.toString("\n"), "");
    EXPECT_EQ(none.childCount(), 0);

    // Iteration visits members in document order, then ends with a null handle.
    std::string names;
    JsonNode child = json.firstChild();
    // The body runs before the first test, so this form needs at least one child. next moves the
    // handle itself and returns false once it has become null.
    do {
        names += child.name() + ",";
    } while (child.next());
    EXPECT_EQ(names, "f,i,s,b,n,o,big,t,list,");
    EXPECT_TRUE(child.isNull());
}

TEST(Json, WriterLayout)
{
    Json json("{\"a\"=1;\"b\"=\"x\"}");
    // The argument is the line separator, so an empty one puts everything on one line. An empty
    // object keeps the space after the opening brace and the one before the closing brace, hence
    // two.
    EXPECT_EQ(json.toString(""), "{ \"a\" : 1, \"b\" : \"x\" }");
    EXPECT_EQ(Json("{}").toString(""), "{  }");
    EXPECT_EQ(Json("[]").toString(""), "[  ]");
    EXPECT_EQ(Json("[1.5,true,null]").toString(""), "[ 1.500000, true, null ]");

    // Members are indented two spaces per level, but array elements start at column 0. The member
    // "c" lies on the fourth level and gets eight spaces, although the brace before it has none.
    Json nested("{\"a\":{\"b\":[1,{\"c\":2}]}}");
    EXPECT_EQ(nested.toString("\n"),
              "{\n"
              "  \"a\" : {\n"
              "    \"b\" : [\n"
              "1,\n"
              "{\n"
              "        \"c\" : 2\n"
              "      }\n"
              "    ]\n"
              "  }\n"
              "}");
    // A node writes itself without its own name.
    EXPECT_EQ(nested.get("a").toString(""), "{ \"b\" : [ 1, {   \"c\" : 2 } ] }");
}

TEST(Json, HostileNumbersAndNesting)
{
    // A huge exponent completes and gives infinity.
    Json huge("[1e999999999 -1e999999999 1e-999999999]");
    // Applying such an exponent one step at a time would take about a billion rounds, so merely
    // finishing is part of the check.
    ASSERT_EQ(huge.errorDescription(), nullptr);
    EXPECT_TRUE(std::isinf(huge.root().at(0).asFloat()));
    EXPECT_GT(huge.root().at(0).asFloat(), 0.0f);
    EXPECT_TRUE(std::isinf(huge.root().at(1).asFloat()));
    EXPECT_LT(huge.root().at(1).asFloat(), 0.0f);
    EXPECT_EQ(huge.root().at(2).asFloat(), 0.0f);
    // Close to the largest float, about 3.4e38, so an intermediate step that overflows would give
    // infinity. The quotient is compared because an absolute tolerance means nothing at this size.
    EXPECT_NEAR(Json("[3e38]").root().at(0).asFloat() / 3e38f, 1.0f, 1e-5f);

    // Integers wrap at 32 bits without undefined behaviour.
    Json wide("[2147483648 4294967297 -2147483648]");
    // 2147483648 is 2 to the power 31 and wraps to the lowest int; 4294967297 is 2 to the power 32
    // plus 1 and wraps to 1.
    EXPECT_EQ(wide.root().at(0).asInt(), -2147483647 - 1);
    EXPECT_EQ(wide.root().at(1).asInt(), 1);
    EXPECT_EQ(wide.root().at(2).asInt(), -2147483647 - 1);
    // ... and say so: only digits within 32 bits, or a value set as 64 bits, are exact.
    int64_t exact = 5;
    EXPECT_FALSE(wide.root().at(0).asExactInteger(exact));
    EXPECT_FALSE(wide.root().at(1).asExactInteger(exact));
    // The lowest 32-bit value fits, so it is exact, although the first element reads as the same
    // int and is not.
    EXPECT_TRUE(wide.root().at(2).asExactInteger(exact));
    EXPECT_EQ(exact, -2147483647 - 1);
    Json exactOnes("[2147483647 -17 0 1.0 \"3\"]");
    EXPECT_TRUE(exactOnes.root().at(0).asExactInteger(exact));
    EXPECT_EQ(exact, 2147483647);
    EXPECT_TRUE(exactOnes.root().at(1).asExactInteger(exact));
    EXPECT_EQ(exact, -17);
    EXPECT_TRUE(exactOnes.root().at(2).asExactInteger(exact));
    // A float is refused even when its value is whole, and so is a string of digits.
    EXPECT_FALSE(exactOnes.root().at(3).asExactInteger(exact));
    EXPECT_FALSE(exactOnes.root().at(4).asExactInteger(exact));
    // Written and read back, a wrapped number stays wrapped, with its value.
    Json again(wide.toString(""));
    for (int i = 0; i < 3; ++i) {
        int64_t before = 0;
        int64_t after = 0;
        EXPECT_EQ(again.root().at(i).asInt(), wide.root().at(i).asInt()) << i;
        // Compares the two yes-or-no answers; `before` and `after` just receive the values.
        EXPECT_EQ(again.root().at(i).asExactInteger(after), wide.root().at(i).asExactInteger(before)) << i;
    }
    EXPECT_FALSE(Json(Json("{\"a\":99999999999}").toString("")).get("a").asExactInteger(exact));
    // Setting a value clears the mark left by the wrapped digits: the 64-bit setter keeps 2 to the
    // power 40 whole, and setInt below makes the first element exact too.
    wide.root().at(1).setUInt(uint64_t{1} << 40);
    EXPECT_TRUE(wide.root().at(1).asExactInteger(exact));
    EXPECT_EQ(exact, int64_t{1} << 40);
    wide.root().at(0).setInt(12);
    EXPECT_TRUE(wide.root().at(0).asExactInteger(exact));
    EXPECT_EQ(exact, 12);

    // Deep nesting is refused by the reader.
    Json deep(std::string(10000, '['));
    EXPECT_STREQ(deep.errorDescription(), "Nesting too deep");
    EXPECT_TRUE(deep.isEmpty());
    // Offsets 0 to 511 open the 512 permitted levels, and the bracket at offset 512 is the first
    // one refused.
    EXPECT_EQ(deep.errorOffset(), 512u);
    // Exactly 512 levels, opened and closed, still parse, which fixes the limit from the other
    // side.
    std::string limit = std::string(512, '[') + std::string(512, ']');
    EXPECT_EQ(Json(limit).errorDescription(), nullptr);

    // ... and the writer does not descend past the same depth in trees built in code.
    Json built("[]");
    JsonNode node = built.root();
    // Building is not limited, so a tree can be far deeper than the reader accepts. What the
    // writer leaves out is lost, but the text it gives must parse again.
    for (int i = 0; i < 5000; ++i)
        node = node.add("", JSON_ARRAY);
    std::string text = built.toString("");
    Json reread(text);
    EXPECT_EQ(reread.errorDescription(), nullptr);
}

TEST(Json, WriterEscapesStringsAndNames)
{
    Json json("{}");
    // The name holds a quote and a backslash, because names need the same escaping as values. Left
    // raw, the quote would end the name early when the text is read back.
    JsonNode s = json.add("k\"\\", JSON_STRING);
    s.setString("a\"b\\\n");
    EXPECT_EQ(s.toString(""), "\"a\\\"b\\\\\\n\"");
    std::string control("\x01\t\r\b\f/", 6);
    json.add("c", JSON_STRING).setString(control);

    std::string text = json.toString("");
    EXPECT_EQ(text, "{ \"k\\\"\\\\\" : \"a\\\"b\\\\\\n\", \"c\" : \"\\u0001\\t\\r\\b\\f/\" }");
    Json back(text);
    ASSERT_EQ(back.errorDescription(), nullptr);
    EXPECT_EQ(back.get("k\"\\").asString(), "a\"b\\\n");
    EXPECT_EQ(back.get("c").asString(), control);

    // Plain text is written byte for byte, UTF-8 included.
    Json plain("[\"caf\xC3\xA9 ok\"]");
    EXPECT_EQ(plain.toString(""), "[ \"caf\xC3\xA9 ok\" ]");
}

TEST(Json, AllocatesNodesFromBlocks)
{
    Json small("{\"a\":1}");
    // Memory grows in blocks of 1024 bytes, so even one small member costs a whole block.
    EXPECT_EQ(small.allocatedBytes(), 1024u);
    std::string many = "[";
    for (int i = 0; i < 100; ++i)
        many += "1,";
    many += "1]";
    Json large(many);
    EXPECT_GT(large.allocatedBytes(), 1024u);
    // 101 numbers need more than one block, and the total stays a multiple of the block size.
    EXPECT_EQ(large.allocatedBytes() % 1024u, 0u);
    // A request larger than a block gets a block of its own size.
    Json doc("{}");
    // The 3000 characters cannot fit a 1024-byte block. The size check shows that the text was
    // kept in full, and the total must cover it.
    doc.add("s", JSON_STRING).setString(std::string(3000, 'x'));
    EXPECT_EQ(doc.get("s").asString().size(), 3000u);
    EXPECT_GT(doc.allocatedBytes(), 3000u);
}
