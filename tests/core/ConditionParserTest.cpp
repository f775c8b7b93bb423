/*
 * Checks the evaluation of condition text to true or false, the comparison behind it, and the
 * resolver that turns symbols into text. A parser gets its resolver by pointer, asks it while
 * evaluating and combines the comparisons with |, * and !. Malformed text yields one of the two
 * results rather than an error, so the table of cases fixes both outcomes.
 */
#include "core/ConditionParser.h"
#include "core/Device.h"
#include "support/NullDevice.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConditionParser, Expressions)
{
    WidgetXmlSymbolResolver unbound;
    // Two numbers compare as numbers, otherwise as text: 10 > 9 holds, but 10 > 9a compares the
    // characters 1 and 9 and fails. In (x == x | y == z) * w == v the bracket is true and the last
    // comparison false, so the whole is false. Extra text after a complete expression is ignored,
    // while a bracket that is never closed makes the result false.
    const std::pair<const char*, bool> cases[] = {
        {"a == A", true},
        {"10 > 9", true},
        {"$config.missing > -1", true},
        {"x == x | y == z * w == w", true},
        {"! x == y", true},
        {"!(x == y)", true},
        {"x == x )", true},
        {"x == x foo bar", true},
        {"abc @ b", true},
        {"abc @", true},
        {"abc !@ z", true},
        {"b != a", true},
        {"2 <= 2", true},
        {"-3 < 2", true},
        {"abc < abd", true},
        {"a = a", true},
        {"((x == x))", true},
        {"a==a", false},
        {"10 > 9a", false},
        {"(x == x | y == z) * w == v", false},
        {"(x == x", false},
        {"y == y | (x == x", false},
        {"abc !@ b", false},
        {"$property.p == 1", false},
        {"a ~ a", false},
        {"", false},
        {"a ==", false},
        {"x == x * y == z", false},
    };
    for (const auto& [text, expected] : cases) {
        ConditionParser parser(&unbound);
        EXPECT_EQ(parser.evaluate(text), expected) << text;
    }
}

TEST(ConditionParser, DeepNestingIsFalse)
{
    ConditionParser parser(nullptr);
    std::string deep(10000, '(');
    EXPECT_FALSE(parser.evaluate(deep + "x == x"));
    EXPECT_FALSE(parser.evaluate(std::string(10000, '!') + "x == y"));
    // Exactly kMaxDepth brackets still evaluate; the extra pair in the last check is one level too
    // deep.
    std::string nested = std::string(ConditionParser::kMaxDepth, '(') + "x == x" + std::string(ConditionParser::kMaxDepth, ')');
    EXPECT_TRUE(parser.evaluate(nested));
    EXPECT_FALSE(parser.evaluate("(" + nested + ")"));
}

TEST(ConditionParser, CompareValues)
{
    EXPECT_LT(compareConditionValues("", "1"), 0);     // the empty text is the number 0
    EXPECT_GT(compareConditionValues("10", "9"), 0);
    EXPECT_LT(compareConditionValues("10", "9a"), 0);   // byte-wise
    EXPECT_EQ(compareConditionValues("007", "7"), 0);
}

namespace {

// Counts the symbols it is asked for: every term is evaluated.
class CountingResolver : public SymbolResolver {
public:
    std::string resolve(const std::string& symbol) override
    {
        ++asked;
        return symbol == "$yes" ? "1" : "0";
    }
    int asked = 0;
};

} // namespace

TEST(ConditionParser, EveryTermIsEvaluated)
{
    CountingResolver resolver;
    ConditionParser parser(&resolver);
    // The first term already decides the result, yet asked reaches 3. The literal 1 in each term
    // is not counted, so literals do not go through resolve.
    EXPECT_TRUE(parser.evaluate("$yes == 1 | $no == 1 | $no == 1"));
    EXPECT_EQ(resolver.asked, 3);
}

TEST(WidgetXmlSymbolResolver, Sources)
{
    auto* device = new NullDevice;
    device->gameType = Device::GAME_TYPE_F2P;
    Device::setInstance(device);
    WidgetXmlSymbolResolver resolver;
    EXPECT_EQ(resolver.resolve("abc"), "abc");
    EXPECT_EQ(resolver.resolve("$offers.doWeHaveOffers"), "false");
    EXPECT_EQ(resolver.resolve("$other.x"), "");
    EXPECT_EQ(resolver.resolve("$device.getGameType"), "F2P");
    EXPECT_EQ(resolver.resolve("$config.anything"), ""); // no application yet
    ConditionParser parser(&resolver);
    EXPECT_TRUE(parser.evaluate("$device.getGameType == f2p"));
    Device::setInstance(nullptr);
}
