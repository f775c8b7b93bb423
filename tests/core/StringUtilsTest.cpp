/*
 * Pins down the text helpers: splitting and trimming, number parsing, encoding, case handling,
 * geometry as text, and quoted fields. Many cases concern odd input, since the helpers differ in
 * what they do with it: some report it through a flag, some return a default and some clamp.
 * Quoting and splitting fields are tested as a pair, because what one writes the other must read
 * back unchanged.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

TEST(StringUtils, SplitKeepsInnerBlanksAndTrimsPieces)
{
    struct Case { const char* text; const char* delimiters; bool skipEmpty; std::vector<std::string> want; };
    // Each character of the delimiter text separates on its own, so " ," cuts at blanks and at
    // commas. Empty text yields one empty piece, or none when empty pieces are skipped.
    const Case cases[] = {
        {"a,,b", ",", false, {"a", "", "b"}},
        {"a,,b", ",", true, {"a", "b"}},
        // A piece made only of blanks is left as it is, so skipEmpty keeps it.
        {"a,  ,b", ",", true, {"a", "  ", "b"}},
        {" a ;\tb\t", ";", false, {"a", "b"}},
        {"", ",", false, {""}},
        {"", ",", true, {}},
        {"a b,c", " ,", false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out{"stale"};
        splitString(out, c.text, c.delimiters, c.skipEmpty);
        EXPECT_EQ(out, c.want) << '"' << c.text << "\" skipEmpty=" << c.skipEmpty;
    }
    EXPECT_EQ(trimString(" \t\r\n x y \v\f"), "x y");
    EXPECT_EQ(trimString(" \n "), "");
}

TEST(StringUtils, StrictParsersReportWholeTextUse)
{
    struct Case { const char* text; long value; bool ok; };
    // The value is whatever could be read, and the flag says whether the whole text was used:
    // "12x" gives 12 and false. Empty text counts as fully used and gives 0.
    const Case longs[] = {
        {"", 0, true}, {"12x", 12, false}, {" -42", -42, true}, {"x", 0, false},
        // Out-of-range digits are clamped, never undefined.
        {"99999999999999999999999", 9223372036854775807L, true},
    };
    for (const Case& c : longs) {
        // The flag starts as the opposite of the expected result, so a parser that fails to set it
        // is caught.
        bool ok = !c.ok;
        EXPECT_EQ(parseLong(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    bool ok = false;
    EXPECT_EQ(parseHex("FF", ok), 255ul);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parseHex("0xff", ok), 255ul);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parseHex("12zz", ok), 0x12ul);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseULong("7", ok), 7ul);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(parseBool("2", ok));
    EXPECT_FALSE(parseBool("0", ok));
    // Nine digits don't fit in 32 bits, so the value is clamped to the maximum. Malformed text
    // returns the default 5, but empty text returns 0.
    EXPECT_EQ(parseHexUInt("1ffffffff", 5), 0xFFFFFFFFu);
    EXPECT_EQ(parseHexUInt("12zz", 5), 5u);
    EXPECT_EQ(parseHexUInt("", 5), 0u);

    EXPECT_EQ(parseLongPair("3 -4", ok), std::make_pair(3L, -4L));
    EXPECT_TRUE(ok);
    parseLongPair("3", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(longPairToString({3, -4}), "3 -4");
}

TEST(StringUtils, NumberListsReadLeadingNumbersAndClamp)
{
    int ints[4] = {9, 9, 9, 9};
    // Blanks, commas and semicolons all separate, and a run of them adds no entry. "2x" reads as
    // 2, the long number clamps to the int maximum, and the limit of 3 leaves the fourth slot at
    // 9.
    EXPECT_TRUE(parseIntList("1, 2x;;99999999999999999999", ints, 3));
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 2);
    EXPECT_EQ(ints[2], 2147483647);
    EXPECT_EQ(ints[3], 9);
    float floats[2] = {7.0f, 7.0f};
    EXPECT_TRUE(parseFloatList("0.5", floats, 2));
    EXPECT_FLOAT_EQ(floats[0], 0.5f);
    // With fewer numbers than slots, the remaining slots keep their old values.
    EXPECT_FLOAT_EQ(floats[1], 7.0f);
    std::vector<float> vec{1.0f};
    // This one appends to the vector, where splitString replaces its output.
    parseFloatVector("2 3,4", vec);
    EXPECT_EQ(vec, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(StringUtils, TextForms)
{
    EXPECT_EQ(urlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(urlEncode("/+ "), "%2F%2B%20");
    // Bytes are encoded one by one, so a two-byte UTF-8 character becomes two escapes.
    EXPECT_EQ(urlEncode("\xC3\xA9"), "%C3%A9");
    // The second argument is a minimum width filled with zeros; longer numbers are not cut.
    EXPECT_EQ(ulongToString(7, 3), "007");
    EXPECT_EQ(ulongToString(7, 0), "7");
    EXPECT_EQ(ulongToString(1234, 2), "1234");
    EXPECT_EQ(longToString(-5), "-5");
    EXPECT_EQ(uintToString(4294967295u), "4294967295");
    // Only the ASCII letters change, which keeps the bytes of the UTF-8 character intact.
    EXPECT_EQ(toUpper("ab\xC3\xA9z"), "AB\xC3\xA9Z");
    EXPECT_EQ(toLower("AbC"), "abc");
    EXPECT_LT(compareNoCase("apple", "BANANA"), 0);
    EXPECT_EQ(compareNoCase("Tree", "tREE"), 0);
    EXPECT_GT(compareNoCase("ab", "A"), 0);

    EXPECT_EQ(pointFromString("1.5,2"), ofPoint(1.5f, 2.0f, 0.0f));
    // A single number is used for both x and y.
    EXPECT_EQ(pointFromString("3"), ofPoint(3.0f, 3.0f, 0.0f));
    // These values are exact in binary and fit in seven decimals, so the round trip can be
    // compared for equality.
    ofRectangle rect(1.0f, 2.5f, 30.0f, 0.125f);
    EXPECT_EQ(rectToString(rect), "1.0000000,2.5000000,30.0000000,0.1250000");
    EXPECT_EQ(rectFromString(rectToString(rect)), rect);
    EXPECT_EQ(rectFromString("1,2"), ofRectangle(1.0f, 2.0f, 0.0f, 0.0f));
}

TEST(StringUtils, QuotedFields)
{
    struct Case {
        const char* text;
        const char* quoted;
    };
    // Quotes are added for empty text and for text with a blank, a tab, a quote, a backslash or a
    // leading hash. Inside them a quote or backslash gets a backslash in front, while a tab stays
    // as it is.
    const Case cases[] = {
        {"Steam", "Steam"},           {"White russian", "\"White russian\""}, {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},       {"back\\slash", "\"back\\\\slash\""},    {"#tag", "\"#tag\""},
        {"tab\there", "\"tab\there\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteField(c.text), c.quoted) << c.text;
        std::vector<std::string> fields;
        std::string error;
        // Plain fields on both sides would show a quoted field that splits or runs into its
        // neighbour.
        ASSERT_TRUE(splitFields(std::string("react ") + quoteField(c.text) + " x", fields, error)) << error;
        EXPECT_EQ(fields, (std::vector<std::string>{"react", c.text, "x"}));
    }

    std::vector<std::string> fields;
    std::string error;
    EXPECT_TRUE(splitFields("  react main_game_1\t\"White russian\" Ice # a comment", fields, error));
    EXPECT_EQ(fields, (std::vector<std::string>{"react", "main_game_1", "White russian", "Ice"}));
    // A hash starts a comment only at the start of an unquoted field. A backslash stays as it is
    // outside quotes and before an ordinary letter inside them. Quoted text that touches plain
    // text joins it, so x"y z" is one field.
    EXPECT_TRUE(splitFields("a#b \"#c\" \\d \"e\\f\" x\"y z\"", fields, error));
    EXPECT_EQ(fields, (std::vector<std::string>{"a#b", "#c", "\\d", "e\\f", "xy z"}));
    EXPECT_TRUE(splitFields("# only a comment", fields, error));
    EXPECT_TRUE(fields.empty());
    // An unclosed quote fails, leaves no fields and reports where the quote opened: after five
    // letters and a blank, that is column 7 counted from 1.
    EXPECT_FALSE(splitFields("react \"White russian", fields, error));
    EXPECT_TRUE(fields.empty());
    EXPECT_NE(error.find("column 7"), std::string::npos) << error;
}
