// The one rule for amounts that reach a balance from outside: a credit is a
// whole number from 1 to the balance limit, a stored balance may also be 0,
// and nothing else passes, whichever form (a text, a JSON value) it comes in.
#include "core/BalanceAmount.h"
#include "core/Json.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(BalanceAmount, OnlyWholeNumbersABalanceHoldsPass)
{
    struct Case {
        const char* value;  // as it stands in a JSON object, and (unquoted) as a text
        bool credit;
        bool stored;
        bool asText;  // the text form: only digits are numbers
    };
    const Case cases[] = {
        {"100", true, true, true},
        {"1", true, true, true},
        {"2147483647", true, true, true},
        {"0", false, true, true},
        {"2147483648", false, false, true},           // 2^31
        {"4294967396", false, false, true},           // 2^32 + 100: the JSON reader wraps it to 100
        {"9223372036854775808", false, false, true},  // 2^63: wraps to 0
        {"18446744073709551716", false, false, true}, // 2^64 + 100
        {"99999999999999999999999", false, false, true},
        {"-500", false, false, true},
        {"1.5", false, false, true},
        {"1e2", false, false, true},
        {"\"100\"", false, false, false},
        {"true", false, false, false},
        {"null", false, false, false},
        {"[100]", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Json json(std::string("{\"amount\":") + c.value + "}");
        ASSERT_FALSE(json.isEmpty());
        uint64_t amount = 7;
        EXPECT_EQ(BalanceAmount::readCredit(json.get("amount"), amount), c.credit);
        EXPECT_EQ(BalanceAmount::readStored(json.get("amount"), amount), c.stored);
        if (c.asText) {
            EXPECT_EQ(BalanceAmount::readCredit(std::string(c.value), amount), c.credit);
            EXPECT_EQ(BalanceAmount::readStored(std::string(c.value), amount), c.stored);
        }
        if (c.stored) {
            EXPECT_EQ(std::to_string(amount), c.value);
        }
    }
    uint64_t amount = 7;
    Json missing("{}");
    EXPECT_FALSE(BalanceAmount::readCredit(missing.get("amount"), amount));
    EXPECT_FALSE(BalanceAmount::readStored(missing.get("amount"), amount));
    for (const char* text : {"", " 12", "12 ", "+12", "12a", "0x10"}) {
        EXPECT_FALSE(BalanceAmount::readStored(std::string(text), amount)) << text;
        EXPECT_FALSE(BalanceAmount::readCredit(std::string(text), amount)) << text;
    }
    EXPECT_EQ(amount, 7u) << "a refused amount leaves the out value";
    // Leading zeros do not count, however many there are.
    EXPECT_TRUE(BalanceAmount::readCredit(std::string("0000000100"), amount));
    EXPECT_EQ(amount, 100u);
    EXPECT_TRUE(BalanceAmount::readCredit(std::string(67, '0') + "1", amount));
    EXPECT_EQ(amount, 1u);
    EXPECT_TRUE(BalanceAmount::readStored(std::string(40, '0'), amount));
    EXPECT_EQ(amount, 0u);
    EXPECT_FALSE(BalanceAmount::readCredit(std::string(40, '0'), amount));
    EXPECT_FALSE(BalanceAmount::readStored(std::string(40, '0') + "2147483648", amount));
    EXPECT_FALSE(BalanceAmount::readStored(std::string(40, '0') + "1" + std::string(10, '0'), amount));

    for (int64_t value : {int64_t{1}, int64_t{2147483647}})
        EXPECT_TRUE(BalanceAmount::isCredit(value)) << value;
    for (int64_t value : {int64_t{0}, int64_t{-500}, int64_t{2147483648}, INT64_MAX, INT64_MIN})
        EXPECT_FALSE(BalanceAmount::isCredit(value)) << value;
}

TEST(BalanceAmount, ARefusalIsOneLineWithoutTheAmount)
{
    StdoutCapture log;
    BalanceAmount::logRefusal("push", "a gift's amount", false);
    BalanceAmount::logRefusal("server", "the reward answer", true);
    const std::string text = log.finish();
    EXPECT_NE(text.find("push: a gift's amount is not a whole number from 1 to 2147483647; refused\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("server: the reward answer is not a whole number from 0 to 2147483647; refused\n"),
              std::string::npos)
        << text;
}
