/*
 * Turns short texts into tables of cells and compares them whole, then asks the parser for cells
 * outside the table and parses again with the same object. A separate part feeds UTF-8 text to a
 * collector of distinct characters and checks its size and its joined text.
 */
#include "core/CSVParser.h"
#include "core/CharsetRetriever.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads each row up to its own column count, so short and empty rows stay visible in the
// comparison. getCell takes the column first, then the row.
Rows parse(const std::string& text)
{
    CSVParser parser(',', '"');
    parser.parseString(text);
    Rows rows;
    for (int r = 0; r < parser.getRowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < parser.getColumnCount(r); ++c)
            rows.back().push_back(parser.getCell(c, r));
    }
    return rows;
}

} // namespace

TEST(CSVParser, CellsAndRows)
{
    struct Case { const char* name; std::string text; Rows want; };
    // An empty cell counts at the start or in the middle of a row, but a separator at the row's
    // end adds none. A final line feed does open an empty row. Spaces are dropped before a cell
    // and kept after it.
    const Case cases[] = {
        {"quotes", "a,\"b,c\",\"d\"\"e\"", {{"a", "b,c", "d\"e"}}},
        {"quoted line feed", "\"x\ny\",z\r\nw\r", {{"x\ny", "z"}, {"w"}}},
        {"empty middle", "a,,b", {{"a", "", "b"}}},
        {"leading separator", ",a", {{"", "a"}}},
        {"trailing separator", "a,", {{"a"}}},
        {"separator before line feed", "a,\nb", {{"a"}, {"b"}}},
        {"final line feed", "a\n", {{"a"}, {}}},
        {"blank line", "a\n\nb", {{"a"}, {}, {"b"}}},
        {"spaces", "a , b", {{"a ", "b"}}},
        {"quote inside a cell", "ab\"c,d", {{"abc,d"}}},
        {"empty quoted", "\"\",x", {{"", "x"}}},
        {"unclosed quote", "\"abc", {{"abc"}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text), c.want) << c.name;
}

TEST(CSVParser, GettersOutOfRangeAndReuse)
{
    CSVParser parser;
    EXPECT_EQ(parser.getRowCount(), 0);
    EXPECT_EQ(parser.getMaxColumnCount(), 0);
    EXPECT_EQ(parser.getCell(0, 0), "");

    parser.parseString("a,b\n1,2,3,4,5");
    EXPECT_EQ(parser.getMaxColumnCount(), 5);
    // Bounds are per row: column 2 exists in row 1 but not in row 0, which has two cells.
    EXPECT_EQ(parser.getCell(2, 0), "");
    EXPECT_EQ(parser.getCell(0, 2), "");
    EXPECT_EQ(parser.getCell(-1, 0), "");
    EXPECT_EQ(parser.getColumnCount(-1), 0);
    EXPECT_EQ(parser.getCell(4, 1), "5");

    // A new parse replaces the rows and the cached count.
    parser.parseString("x");
    EXPECT_EQ(parser.getRowCount(), 1);
    EXPECT_EQ(parser.getMaxColumnCount(), 1);
}

TEST(CharsetRetriever, CollectsEachCharacterOnce)
{
    CharsetRetriever charset;
    charset.addText("aa\xE2\x82\xAC");
    EXPECT_EQ(charset.size(), 2u);
    EXPECT_EQ(charset.toString(), "a\xE2\x82\xAC");
    charset.addText("b\xE2\x82");  // cut short: kept as the bytes that remain
    // The text comes out in sorted order, not in order of arrival: b was added last but stands
    // before the three-byte character.
    EXPECT_EQ(charset.toString(), "ab\xE2\x82\xE2\x82\xAC");
    charset.clear();
    EXPECT_EQ(charset.toString(), "");
}
