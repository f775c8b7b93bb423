/*
 * Checks how a record turns semicolon-separated "key = value" text into typed values and back.
 * Whole written strings are compared, so key order, spacing and the closing semicolon all count.
 */
#include "core/KeyValueRecord.h"

#include <gtest/gtest.h>

namespace {

std::string written(const KeyValueRecord& record)
{
    // The stale text shows that toString replaces the caller's string instead of adding to it.
    std::string out = "stale";
    record.toString(out);
    return out;
}

} // namespace

TEST(KeyValueRecord, ParsesAndWritesInKeyOrder)
{
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {"a = 1;b=2; c ;;", "a = 1;b = 2;c = ;"},
        {"x = 1 = 2;", "x = 1 = 2;"},
        {"b=1;A=2", "A = 2;b = 1;"},
        {"a=1;a=2", "a = 2;"},
        {"\t ; ;", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(KeyValueRecord(c.text)), c.want) << c.text;

    // The first equals sign splits key from value, so x holds "1 = 2" and getInt reads its leading
    // number, 1.
    KeyValueRecord record("x = 1 = 2; n = 12abc; f = 2.5; l = a,,b");
    EXPECT_EQ(record.getString("x"), "1 = 2");
    EXPECT_EQ(record.getInt("n"), 12);
    EXPECT_EQ(record.getInt("x"), 1);
    EXPECT_EQ(record.getInt("missing", 7), 7);
    EXPECT_EQ(record.getInt("f"), 2);
    EXPECT_FLOAT_EQ(record.getFloat("f"), 2.5f);
    EXPECT_EQ(record.getString("missing", "d"), "d");
    EXPECT_FALSE(record.has("missing"));
    std::vector<std::string> list{"untouched"};
    // A missing key leaves the caller's list alone, while a present one replaces it.
    record.getList(list, "missing", ",");
    EXPECT_EQ(list, std::vector<std::string>{"untouched"});
    record.getList(list, "l", ",");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
}

TEST(KeyValueRecord, TypedWrites)
{
    KeyValueRecord record;
    record.setFloat("f", 0.5f);
    record.setInt("i", -3);
    record.setList("l", {"a", "b"}, ',');
    record.setList("e", {}, ',');
    record.setString("s", "t");
    EXPECT_EQ(record.getString("f"), "0.500000000");
    EXPECT_EQ(written(record), "e = ;f = 0.500000000;i = -3;l = a,b;s = t;");
    record.setInt("n", 0);
    // The digits exceed an int, so getInt clamps to the largest int instead of wrapping.
    record.setString("n", "99999999999999999999");
    EXPECT_EQ(record.getInt("n"), 2147483647);
}
