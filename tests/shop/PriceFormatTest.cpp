/*
 * Checks how a store's price text is taken apart into prefix, suffix and decimal separator, and
 * how other amounts are written in the same style. parsePriceFormat() gives the format that the
 * other functions take. findPriceFolder() uses it to find the currency's folder, and
 * formatLocalPrice() raises an amount to a price point from the table there. formatPriceAmount()
 * writes an amount as it is. The price files are written by the tests through the fixture.
 */
#include "shop/InAppTestSupport.h"
#include "shop/PriceFormat.h"

#include <gtest/gtest.h>

namespace {

class PriceFormatTest : public inapptest::InAppTest {};

TEST_F(PriceFormatTest, StorePriceTextsGiveTheirFormat)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* suffix;
        const char* separator;
    };
    // A mark before three digits is a group mark, so "1,000" has no separator, while the two
    // digits after the comma in "1 234,50 €" make that comma the decimal one.
    const Case cases[] = {
        {"$0.99", "$", "", "."},
        {"29 руб.", "", " руб.", ""},
        {"1,000", "", "", ""},
        {"1 234,50 €", "", " €", ","},
        {"RUB 75.00", "RUB ", "", "."},
        {"free", "", "free", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PriceFormat format = parsePriceFormat(c.text);
        EXPECT_EQ(format.prefix, c.prefix);
        EXPECT_EQ(format.suffix, c.suffix);
        EXPECT_EQ(format.separator, c.separator);
    }
}

TEST_F(PriceFormatTest, AmountsMoveUpToTheNextPricePoint)
{
    writePriceFolders();
    PriceFormat dollars = parsePriceFormat("$0.99");
    // Amounts are in hundredths here. One that equals a point moves on to the next: 99 gives 1.99
    // and 199 gives 2.99. Zero is shown as dashes.
    const std::pair<uint64_t, const char*> cases[] = {
        {150, "$1.99"}, {199, "$2.99"}, {350, "$3.50"}, {0, "---"}, {99, "$1.99"}, {1, "$0.99"}};
    for (const auto& [amount, shown] : cases)
        EXPECT_EQ(formatLocalPrice(dollars, amount), shown) << amount;
    // Whole roubles against a table of whole points; a price with decimals
    // against it loses them.
    EXPECT_EQ(formatLocalPrice(parsePriceFormat("75 руб."), 200), "229 руб.");
    // The unit of the amount follows the format: 20000 with decimals is 200.00, the same sum as
    // the 200 whole roubles above, so both reach the point 229.
    EXPECT_EQ(formatLocalPrice(parsePriceFormat("RUB 75.00"), 20000), "RUB 229");
    // A table with decimals and a store price without: hundredths appear.
    EXPECT_EQ(formatLocalPrice(parsePriceFormat("$1"), 1), "$1.99");
}

TEST_F(PriceFormatTest, GroupsAndUnknownCurrencies)
{
    EXPECT_EQ(formatPriceAmount(parsePriceFormat("12 р."), 12345), "12 345 р.");
    EXPECT_EQ(formatPriceAmount(parsePriceFormat("$12"), 1234567), "$1234,567");
    // With a decimal separator the last two digits are hundredths and 123456 becomes 1,234.56; the
    // formats without one take the amount as whole units.
    EXPECT_EQ(formatPriceAmount(parsePriceFormat("$1.00"), 123456), "$1,234.56");
    // No table for the currency: the amount is written as it is, every time.
    EXPECT_EQ(formatLocalPrice(parsePriceFormat("9,99 zł"), 150), "1,50 zł");
    EXPECT_EQ(formatLocalPrice(parsePriceFormat("9,99 zł"), 150), "1,50 zł");
}

TEST_F(PriceFormatTest, CurrencyFolders)
{
    for (const char* code : {"EN", "RU", "ZH-HANS", "SA", "ID", "ZA", "SV", "DE"})
        data.write(std::string("price_localization/") + code + "/prices.xml", "<Prices><Price>1</Price></Prices>");
    parsePriceFormat("$1");
    // Symbols as well as letter codes lead to a folder. "R" alone means ZA although "RUB" begins
    // with it, so the longer text has to keep its own match.
    const std::pair<const char*, const char*> cases[] = {
        {"$1.99", "EN"}, {"75 руб.", "RU"}, {"RUB 75", "RU"}, {"CN¥6", "ZH-HANS"}, {"SAR 7.99", "SA"},
        {"IDR 15000", "ID"}, {"R 12.99", "ZA"}, {"12 kr", "SV"}, {"1,99 €", "DE"}};
    for (const auto& [text, folder] : cases)
        EXPECT_EQ(findPriceFolder(parsePriceFormat(text)), data.file(std::string("price_localization/") + folder))
            << text;
    EXPECT_EQ(findPriceFolder(parsePriceFormat("9,99 zł")), "");
}

TEST_F(PriceFormatTest, PriceFilesAreReadDefensively)
{
    std::map<float, std::string> points;
    EXPECT_TRUE(parsePricePoints("<Prices><Price>0.99</Price><Price>x1</Price><Price>1:99</Price>"
                                 "<Price>1.9.9</Price><Price/></Prices>",
                                 points));
    // An entry that is no number is skipped without failing the file: "x1", "1.9.9" and the empty
    // one are gone. "1:99" stays, with its text as written.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.begin()->second, "0.99");
    EXPECT_EQ(points.rbegin()->second, "1:99");
    EXPECT_FALSE(parsePricePoints("<Other/>", points));
    EXPECT_FALSE(parsePricePoints("<Prices>", points));
    // 2 << 20 is 2,097,152 blanks, a text without any root element.
    EXPECT_FALSE(parsePricePoints(std::string(2 << 20, ' '), points));
}

} // namespace
