#include "shop/InAppTestSupport.h"

#include "bonus/AutoAction.h"
#include "core/WriteRetry.h"
#include "platform/host/HostFiles.h"
#include "support/KilledChild.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using inapptest::StoreTest;

class InAppManagerTest : public StoreTest {
protected:
    // Buys through the window with the outcome preset (or by tapping "buy").
    bool buyNow(const std::string& storeId)
    {
        bool started = manager().buy(storeId);
        steps(2);
        if (window().find("state=asking") != std::string::npos)
            tapWindow("buy");
        stepSeconds(0.7);
        return started;
    }
    std::string ledgerText() { return TempDir::read(documents.file("host/test_store.xml")); }
    int autoActionPurchases() { return app.getAutoAction() != nullptr ? app.getAutoAction()->getPurchaseCount() : 0; }
};

TEST_F(InAppManagerTest, ProductsComeWithTheirPrices)
{
    EXPECT_EQ(manager().getProductsRequestState(), 0);
    ASSERT_TRUE(manager().findProductId("mana1000"));
    EXPECT_EQ(manager().findProductId("mana1000")->price, "$4.99");
    EXPECT_FALSE(manager().findProductId("fortumo"));
    EXPECT_EQ(getCheapestManaProduct(), "mana200");
    ASSERT_NE(manager().getProduct("inapp3"), nullptr);
    EXPECT_EQ(manager().getProduct("inapp3")->getStoreId(), "mana1000");
    EXPECT_EQ(manager().getProductById("mana1000")->getKey(), "inapp3");
    EXPECT_TRUE(manager().isConsumable("mana1000"));
    EXPECT_FALSE(manager().isConsumable("mana_unlimited"));
}

TEST_F(InAppManagerTest, ApprovedPurchaseIsDeliveredOnceThenConsumed)
{
    app.createAutoAction();
    // What the file says when the purchase is announced as bought.
    struct FileAtBought : EventListener {
        explicit FileAtBought(std::string path) : path_(std::move(path)) { subscribe("event_inapp_bought"); }
        bool onEvent(const Event&) override
        {
            seen = TempDir::read(path_);
            return false;
        }
        std::string path_;
        std::string seen;
    } atBought(documents.file("purchases.xml"));
    outcomes("mana1000 approve\n");
    ASSERT_TRUE(manager().buy("mana1000"));
    EXPECT_TRUE(services.waitUp());
    steps(2);
    EXPECT_NE(window().find("product=zo_free_universal_mana1000 price=\"$4.99\" state=closing"), std::string::npos)
        << window();
    // The preset closes the window after half a second; the answer records status 1.
    ASSERT_TRUE(stepUntil([this] { return countOf("mana1000") == 1; }));
    EXPECT_FALSE(services.waitUp());
    std::vector<std::string> events = purchaseEvents.lines;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].rfind("event_inapp_buy", 0), 0u);
    EXPECT_EQ(events[1].rfind("event_inapp_bought", 0), 0u);
    EXPECT_NE(events[0].find("TEST-"), std::string::npos) << "listeners get the receipt";
    EXPECT_NE(atBought.seen.find("status=\"1\""), std::string::npos) << atBought.seen;
    // Delivered, then consumed, in memory and in the file.
    step();
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(std::count(services.boxes.begin(), services.boxes.end(), "SHOP_INAPP_SUCCESS_MESSAGE"), 1);
    steps(2);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    EXPECT_NE(purchasesFile().find("status=\"4\""), std::string::npos) << purchasesFile();
    EXPECT_EQ(autoActionPurchases(), 1);
    events = purchaseEvents.take();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("event_inapp_given", 0) == 0; }),
              1);
    // The same answer again (a resumed ledger payment): only "event_inapp_buy".
    std::string receipt = manager().getPurchases().begin()->second.receipt;
    InAppManager::onPurchaseResult("mana1000", receipt, true, "");
    steps(3);
    events = purchaseEvents.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("event_inapp_buy", 0), 0u);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(autoActionPurchases(), 1);
}

TEST_F(InAppManagerTest, UnlimitedManaStaysDelivered)
{
    outcomes("* approve\n");
    ASSERT_TRUE(buyNow("mana_unlimited"));
    steps(4);
    EXPECT_EQ(statusOf("mana_unlimited"), PurchaseStatus::Delivered);
    EXPECT_TRUE(config().getBool("mana_unlimited_purchased"));
    std::vector<std::string> events = purchaseEvents.take();
    EXPECT_NE(std::find(events.begin(), events.end(), "update_mana_widget"), events.end());
}

TEST_F(InAppManagerTest, CancelsFailuresAndRefusals)
{
    app.createAutoAction();
    // Cancelled in the window: no box, "event_inapp_error", nothing saved.
    ASSERT_TRUE(manager().buy("mana200"));
    steps(2);
    tapWindow("cancel");
    steps(3);
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(manager().getPurchases().empty());
    EXPECT_FALSE(services.waitUp());
    std::vector<std::string> events = purchaseEvents.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("event_inapp_error", 0), 0u);
    // A failure whose text is a key shows that key; any other text the general error.
    outcomes("mana200 fail Error\nmana1000 fail nonsense words\n");
    buyNow("mana200");
    buyNow("mana1000");
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0], "Error");
    EXPECT_EQ(services.boxes[1], "SHOP_INAPP_ERROR");
    // An uncatalogued id: that box, false, no wait screen left up.
    EXPECT_FALSE(manager().buy("fortumo_250"));
    EXPECT_EQ(services.boxes.back(), "SHOP_INAPP_ERROR");
    EXPECT_FALSE(services.waitUp());
    EXPECT_EQ(autoActionPurchases(), 0);
    EXPECT_TRUE(manager().getPurchases().empty());
}

TEST_F(InAppManagerTest, UnansweredPaymentsLetGoAfterTwoMinutes)
{
    // The store's window waits: no answer comes.
    outcomes("mana1000 ask\n");
    ASSERT_TRUE(manager().buy("mana1000"));
    stepSeconds(1);
    EXPECT_EQ(manager().getPending(), std::vector<std::string>{"mana1000"});
    // A second tap while it is pending: refused, its wait screen gone.
    EXPECT_FALSE(manager().buy("mana1000"));
    EXPECT_EQ(services.waitShown, services.waitHidden + 1);
    stepSeconds(121);
    EXPECT_TRUE(manager().getPending().empty());
    EXPECT_FALSE(services.waitUp());
    // The payment is still answered later, and counts once.
    tapWindow("buy");
    ASSERT_TRUE(stepUntil([this] { return countOf("mana1000") == 1; }));
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    steps(50);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

// A payment the store holds for someone's approval: the wait screen goes at
// once with one box, nothing is recorded or reported as an error, and the
// approval, whenever it comes, delivers the purchase once.
TEST_F(InAppManagerTest, ADeferredPaymentFreesThePlayerAndArrivesOnceApproved)
{
    outcomes("mana1000 defer\n");
    ASSERT_TRUE(manager().buy("mana1000"));
    EXPECT_TRUE(services.waitUp());
    stepSeconds(1);
    EXPECT_FALSE(services.waitUp());
    EXPECT_TRUE(manager().getPending().empty());
    EXPECT_EQ(services.boxes, std::vector<std::string>{"SHOP_INAPP_DEFERRED"});
    stepSeconds(5);
    EXPECT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(purchaseEvents.take().empty()) << "no error, no purchase yet";
    EXPECT_TRUE(manager().getPurchases().empty());

    outcomes("mana1000 approve\n");
    ASSERT_TRUE(stepUntil([this] { return countOf("mana1000") == 1; }));
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(services.boxes,
              (std::vector<std::string>{"SHOP_INAPP_DEFERRED", "SHOP_INAPP_SUCCESS_MESSAGE"}));
    steps(50);
    restart();
    steps(10);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(countOf("mana1000"), 1);
}

TEST_F(InAppManagerTest, RefusedProductsAreAskedForEveryTenSeconds)
{
    outcomes("products fail\n");
    restart();
    auto requests = [this] {
        std::string text = TempDir::read(data.file("trace.txt"));
        size_t count = 0;
        for (size_t at = text.find("device store products"); at != std::string::npos;
             at = text.find("device store products", at + 1))
            ++count;
        return count;
    };
    size_t first = requests();
    EXPECT_NE(manager().getProductsRequestState(), 0);
    stepSeconds(9.5);
    EXPECT_EQ(requests(), first);
    stepSeconds(1);
    EXPECT_EQ(requests(), first + 1);
    stepSeconds(10);
    EXPECT_EQ(requests(), first + 2);
    documents.write("host/test_store.txt", "");
    stepSeconds(11);
    EXPECT_EQ(manager().getProductsRequestState(), 0);
    EXPECT_EQ(manager().findProductId("mana200")->price, "$1.99");
}

TEST_F(InAppManagerTest, SavedPurchasesAreFinishedAfterARestart)
{
    // A status-1 purchase is delivered once at start; a status-2 consumable is
    // consumed without a second delivery.
    app.setInAppManager(nullptr);
    documents.write("purchases.xml", "<Purchases>"
                                     "<Purchase name=\"mana1000\" receipt=\"R1\" status=\"1\"/>"
                                     "<Purchase name=\"mana200\" receipt=\"R2\" status=\"2\"/>"
                                     "</Purchases>");
    restart();
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    EXPECT_EQ(statusOf("mana200"), PurchaseStatus::Consumed);
    restart();
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

// The store has answered and the game is killed right after each file write
// of the delivery in turn, then started again: the goods arrive once, the
// purchase ends consumed, and the store finishes the payment only once the
// goods are on disk.
TEST_F(InAppManagerTest, ADeliveryKilledAfterAnyWriteGivesTheGoodsOnce)
{
    app.setInAppManager(nullptr);
    good("mana").add(500, false);
    ASSERT_TRUE(config().save());
    const uint64_t paid = good("mana").getAmount() + 1000;
    const std::string startConfig = TempDir::read(documents.file("config.txt"));
    const std::string answered = "<ledger><payment id=\"P1\" receipt=\"TEST-1\" product=\"zo_free_universal_mana1000\" "
                                 "state=\"purchased\" time=\"1\"/></ledger>";
    auto ledger = [this] { return TempDir::read(documents.file("host/test_store.xml")); };
    int cases = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        std::remove(documents.file("purchases.xml").c_str());
        documents.write("config.txt", startConfig);
        documents.write("host/test_store.xml", answered);
        config().reload();
        const int code = runChildToItsEnd([this, n] {
            stopAfterWrites = n;
            restart();
            steps(10);
            return 3; // never stopped: every write has had its case
        });
        if (code == 3)
            break;
        ASSERT_EQ(code, 0);
        ++cases;
        // The configuration as the disk has it.
        config().reload();
        if (ledger().find("state=\"finished\"") != std::string::npos) {
            EXPECT_EQ(good("mana").getAmount(), paid) << "finished before the goods were saved";
        }
        restart();
        steps(10);
        EXPECT_EQ(good("mana").getAmount(), paid);
        EXPECT_NE(purchasesFile().find("status=\"4\""), std::string::npos) << purchasesFile();
        EXPECT_NE(ledger().find("state=\"finished\""), std::string::npos) << ledger();
        app.setInAppManager(nullptr);
        config().save();
        config().reload();
        restart();
        steps(10);
        EXPECT_EQ(good("mana").getAmount(), paid);
        app.setInAppManager(nullptr);
    }
    EXPECT_GE(cases, 4);
}

// A purchase whose product names a pack the data lacks grants nothing: it
// stays bought, unmarked and unfinished with the store, with one log line
// naming the product and the pack; a start whose data has the pack delivers it.
TEST_F(InAppManagerTest, APurchaseWhosePackIsMissingStaysOpenUntilTheDataHasIt)
{
    config().setString("inapp3", R"({"id":"mana1000","what":"mana1000_new"})");
    restart();
    auto ledger = [this] { return TempDir::read(documents.file("host/test_store.xml")); };
    outcomes("* approve\n");
    StdoutCapture capture;
    buyNow("mana1000");
    steps(6);
    const std::string log = capture.finish();
    EXPECT_EQ(good("mana").getPaid(), 0u);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Bought);
    EXPECT_NE(purchasesFile().find("status=\"1\""), std::string::npos) << purchasesFile();
    EXPECT_EQ(config().getString("purchases_delivered"), "");
    EXPECT_NE(ledger().find("state=\"purchased\""), std::string::npos) << ledger();
    EXPECT_EQ(ledger().find("state=\"finished\""), std::string::npos) << ledger();
    std::vector<std::string> named;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("mana1000_new") != std::string::npos)
            named.push_back(line);
    ASSERT_EQ(named.size(), 1u) << log;
    EXPECT_NE(named[0].find("product mana1000 (inapp3)"), std::string::npos) << named[0];
    for (const std::string& event : purchaseEvents.take())
        EXPECT_EQ(event.rfind("event_inapp_given", 0), std::string::npos) << event;

    // The data mended, the next start delivers it and the store finishes it.
    data.write("shop/mended_commodities.xml", "<Commodities><BonusPack name=\"mana1000_new\">"
                                              "<Commodity name=\"mana\" amount=\"1000\"/></BonusPack></Commodities>");
    registry().loadFile(data.file("shop/mended_commodities.xml"));
    restart();
    steps(10);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    EXPECT_NE(ledger().find("state=\"finished\""), std::string::npos) << ledger();
    restart();
    steps(10);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

// A cloud restore brings back an older "purchases.xml", in which a purchase
// delivered since is still bought; the configuration stays: nothing is given
// again.
TEST_F(InAppManagerTest, AnOlderPurchasesFileGivesNothingAgain)
{
    outcomes("* approve\n");
    buyNow("mana1000");
    steps(4);
    ASSERT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    ASSERT_EQ(good("mana").getPaid(), 1000u);
    const std::string receipt = manager().getPurchases().begin()->second.receipt;
    app.setInAppManager(nullptr);
    documents.write("purchases.xml",
                    "<Purchases><Purchase name=\"mana1000\" receipt=\"" + receipt + "\" status=\"1\"/></Purchases>");
    restart();
    steps(6);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
}

TEST_F(InAppManagerTest, UnwrittenGoodsKeepThePurchaseOpen)
{
    outcomes("* approve\n");
    HostFiles::failWritesTo(documents.file("config.txt"));
    buyNow("mana1000");
    steps(6);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    // The goods never reached "config.txt": the file still says bought.
    EXPECT_NE(purchasesFile().find("status=\"1\""), std::string::npos) << purchasesFile();
    // A restart finds the configuration as the disk has it: delivered once.
    config().reload();
    EXPECT_EQ(good("mana").getPaid(), 0u);
    HostFiles::clearFailingWrites();
    restart();
    // The configuration is written again once the pause after its last
    // failed write is over.
    stepSeconds(WriteRetry::kPauseMs / 1000.0);
    EXPECT_EQ(statusOf("mana1000"), PurchaseStatus::Consumed);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
    EXPECT_NE(purchasesFile().find("status=\"4\""), std::string::npos) << purchasesFile();
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

TEST_F(InAppManagerTest, AConfigurationWrittenLaterCatchesTheFileUp)
{
    outcomes("* approve\n");
    HostFiles::failWritesTo(documents.file("config.txt"));
    buyNow("mana1000");
    steps(6);
    HostFiles::clearFailingWrites();
    steps(2);
    EXPECT_EQ(purchasesFile().find("status=\"4\""), std::string::npos) << "no write at every frame";
    stepSeconds(WriteRetry::kPauseMs / 1000.0);
    EXPECT_NE(purchasesFile().find("status=\"4\""), std::string::npos) << purchasesFile();
    restart();
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

// A documents folder that cannot be written at all (full, read-only) while a
// payment is approved: whatever the player was given outlives a kill, or
// nothing was given (or taken) at all and the player is told.
TEST_F(InAppManagerTest, APaymentNothingCanRecordGivesNothing)
{
    outcomes("* approve\n");
    for (const char* file : {"config.txt", "purchases.xml", "host/test_store.xml"})
        HostFiles::failWritesTo(documents.file(file));
    buyNow("mana1000");
    steps(6);
    const uint64_t given = good("mana").getPaid();
    EXPECT_EQ(given, 0u);
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes.back(), "SHOP_INAPP_ERROR");
    // Killed; the next start finds the disk as it was.
    config().reload();
    HostFiles::clearFailingWrites();
    restart();
    steps(10);
    EXPECT_EQ(good("mana").getPaid(), given);
    EXPECT_EQ(ledgerText().find("mana1000"), std::string::npos) << ledgerText();
}

// Goods whose configuration could not be written, and the folder writable
// again before the pause is over: leaving the game writes them at once, and
// only then is the payment finished.
TEST_F(InAppManagerTest, LeavingTheGameWritesUnsavedGoodsAndThenFinishesThePayment)
{
    outcomes("* approve\n");
    HostFiles::failWritesTo(documents.file("config.txt"));
    buyNow("mana1000");
    steps(6);
    EXPECT_EQ(ledgerText().find("state=\"finished\""), std::string::npos) << ledgerText();
    manager().saveIfUnsaved(true);
    steps(2);
    EXPECT_EQ(ledgerText().find("state=\"finished\""), std::string::npos) << "the goods are not saved yet";
    HostFiles::clearFailingWrites();
    manager().saveIfUnsaved(true);
    steps(2);
    EXPECT_NE(purchasesFile().find("status=\"4\""), std::string::npos) << purchasesFile();
    EXPECT_NE(ledgerText().find("state=\"finished\""), std::string::npos) << ledgerText();
    config().reload();
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

TEST_F(InAppManagerTest, LedgerPaymentLeftPurchasedIsAnsweredOnce)
{
    documents.write("host/test_store.xml",
                    "<ledger><payment id=\"P1\" receipt=\"TEST-1\" product=\"zo_free_universal_mana200\" "
                    "state=\"purchased\" time=\"1\"/></ledger>");
    restart();
    ASSERT_TRUE(stepUntil([this] { return countOf("mana200") == 1; }));
    steps(4);
    EXPECT_EQ(good("mana").getPaid(), 200u);
    restart();
    steps(10);
    EXPECT_EQ(good("mana").getPaid(), 200u);
}

TEST_F(InAppManagerTest, RestoreBringsBackNonConsumables)
{
    outcomes("* approve\n");
    buyNow("mana_unlimited");
    buyNow("mana200");
    steps(4);
    std::string receipt;
    for (const auto& [key, record] : manager().getPurchases())
        if (record.name == "mana_unlimited")
            receipt = record.receipt;
    ASSERT_FALSE(receipt.empty());
    // A new device: everything but the store's own files is gone.
    app.setInAppManager(nullptr);
    std::remove(documents.file("purchases.xml").c_str());
    restart();
    ASSERT_TRUE(manager().getPurchases().empty());
    manager().restorePurchases();
    steps(4);
    ASSERT_EQ(countOf("mana_unlimited"), 1);
    EXPECT_EQ(statusOf("mana_unlimited"), PurchaseStatus::Delivered);
    EXPECT_EQ(manager().getPurchases().begin()->second.receipt, receipt);
    EXPECT_EQ(countOf("mana200"), 0);
    size_t boxes = services.boxes.size();
    manager().restorePurchases();
    steps(4);
    EXPECT_EQ(manager().getPurchases().size(), 1u);
    EXPECT_EQ(services.boxes.size(), boxes);
    // A refused restore shows the store's alert.
    outcomes("restore fail\n");
    manager().restorePurchases();
    steps(2);
    EXPECT_NE(window().find("alert title=\"Error\""), std::string::npos) << window();
}

TEST_F(InAppManagerTest, UnreadablePurchasesFileIsKeptAside)
{
    app.setInAppManager(nullptr);
    documents.write("purchases.xml", "<Purchases><Purchase name=\"mana1000\"");
    restart();
    EXPECT_TRUE(manager().getPurchases().empty());
    EXPECT_EQ(TempDir::read(documents.file("purchases.xml.unreadable")), "<Purchases><Purchase name=\"mana1000\"");
}

} // namespace
