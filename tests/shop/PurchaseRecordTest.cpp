/*
 * Checks reading and writing of the saved purchases. parsePurchases() fills a map keyed by receipt
 * and serializePurchases() turns it back into XML, so most checks run a map through both. The
 * status may change on that way, the names and receipts must not.
 */
#include "shop/PurchaseRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(PurchaseRecordTest, SavedPurchasesFile)
{
    PurchaseMap purchases;
    ASSERT_TRUE(parsePurchases("<Purchases>"
                               "<Purchase name=\"a\" receipt=\"R1\" status=\"3\"/>"
                               "<Purchase name=\"b\" receipt=\"R1\" status=\"1\"/>"
                               "<Purchase receipt=\"R2\" status=\"1\"/>"
                               "<Purchase name=\"c\" status=\"2\"/>"
                               "<Purchase name=\"d\" receipt=\"R4\" status=\"7\"/>"
                               "<Purchase name=\"e\" receipt=\"R5\" status=\"-1\"/>"
                               "<Purchase name=\"f\" receipt=\"R6\"/>"
                               "</Purchases>",
                               purchases));
    // The first of a receipt wins; no name is dropped; no receipt is keyed "_" + name.
    ASSERT_EQ(purchases.size(), 5u);
    EXPECT_EQ(purchases.at("R1").name, "a");
    EXPECT_EQ(purchases.at("R1").status, PurchaseStatus::Consuming);
    EXPECT_EQ(purchases.at("_c").status, PurchaseStatus::Delivered);
    // Numbers outside the known states, here 7 and -1, and a missing status are all read as None,
    // and the purchase itself is kept.
    EXPECT_EQ(purchases.at("R4").status, PurchaseStatus::None);
    EXPECT_EQ(purchases.at("R5").status, PurchaseStatus::None);
    EXPECT_EQ(purchases.at("R6").status, PurchaseStatus::None);
    // Consuming is written as Delivered, so a consumption left unanswered runs again.
    std::string text = serializePurchases(purchases);
    EXPECT_NE(text.find("<Purchase name=\"a\" receipt=\"R1\" status=\"2\" />"), std::string::npos) << text;
    PurchaseMap again;
    ASSERT_TRUE(parsePurchases(text, again));
    EXPECT_EQ(again.at("R1").status, PurchaseStatus::Delivered);
    EXPECT_EQ(again.size(), 5u);
}

TEST(PurchaseRecordTest, EmptyAndBrokenFiles)
{
    PurchaseMap purchases;
    EXPECT_EQ(serializePurchases(purchases), "<Purchases />\n");
    ASSERT_TRUE(parsePurchases("<Purchases />", purchases));
    EXPECT_TRUE(purchases.empty());
    // A file cut off in the middle is reported as a failure and leaves no half-read purchase in
    // the map.
    EXPECT_FALSE(parsePurchases("<Purchases><Purchase name=", purchases));
    EXPECT_TRUE(purchases.empty());
    // Quotes and ampersands survive the round trip.
    purchases["r&\"<"] = PurchaseRecord{"x&y", "r&\"<", PurchaseStatus::Consumed};
    PurchaseMap again;
    ASSERT_TRUE(parsePurchases(serializePurchases(purchases), again));
    EXPECT_EQ(again.at("r&\"<").name, "x&y");
}

} // namespace
