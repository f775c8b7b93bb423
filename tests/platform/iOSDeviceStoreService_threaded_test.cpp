/*
 * Runs the device's purchase calls against a stub HTTP store and checks product ids, listings,
 * payments, deferrals, restores and refusals. The fixture points the device at the stub through an
 * environment variable, and the tests steer the stub by posting JSON to /control. Answers come
 * back through the main-thread queue, so a test starts a request and then pumps that queue until
 * its callback has run. The purchase callbacks are plain functions without captures, so they
 * record into function-local static vectors that SetUp empties. The record file and the address
 * rule are also tested on HostStore directly.
 */
#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/JMutex.h"
#include "platform/StderrCapture.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostServices.h"
#include "platform/host/HostStore.h"
#include "platform/host/MainThreadQueue.h"
#include "support/HttpServerTest.h"
#include "support/MainThreadPump.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

namespace {

// One call of a purchase callback, with its arguments copied and its thread noted, so a test can
// look at it after the pumping has ended.
struct StorePurchaseResult {
    std::string key;
    std::string receipt;
    bool success = false;
    std::string error;
    bool onMain = false;
};

// Answers given to the callback passed to buy(). The vector outlives a single test, so what one
// test leaves behind must be cleared before the next one counts its answers.
std::vector<StorePurchaseResult>& storeBuyerResults()
{
    static std::vector<StorePurchaseResult> results;
    return results;
}

// Answers given to the callback set with setPurchaseCallback, kept apart from the buyer's so that
// a test can tell which of the two routes a purchase took.
std::vector<StorePurchaseResult>& storeGeneralResults()
{
    static std::vector<StorePurchaseResult> results;
    return results;
}

void storeBuyerCallback(const std::string& key, const std::string& receipt, bool success, const std::string& error)
{
    // The thread is asked for here, inside the callback, because a test that looked later would
    // learn only about its own thread.
    storeBuyerResults().push_back({key, receipt, success, error, MainThreadQueue::instance().isMainThread()});
}

void storeGeneralCallback(const std::string& key, const std::string& receipt, bool success, const std::string& error)
{
    storeGeneralResults().push_back({key, receipt, success, error, MainThreadQueue::instance().isMainThread()});
}

// Keeps each statistics event as one line, the sender, a space and the data: sender
// IOS_STAT_INAPP_START with data gems becomes "IOS_STAT_INAPP_START gems". It hears events from
// its construction on, so it has to exist before the buy it watches.
class StoreStatListener : public EventListener {
public:
    StoreStatListener() { subscribe(kEventCommonSendStatCstring); }
    bool onEvent(const Event& event) override
    {
        const char* sender = event.sender.text();
        const char* data = event.data.text();
        // Either text may be null, and a std::string must not be built from null: a missing sender
        // becomes an empty string, missing data a dash.
        stats.push_back(std::string(sender ? sender : "") + " " + (data ? data : "-"));
        return false;
    }
    bool has(const std::string& line) const { return std::find(stats.begin(), stats.end(), line) != stats.end(); }
    std::vector<std::string> stats;
};

// These three values make the product id prefix: zo, free and UNIVERSAL are joined in lower case
// as "zo_free_universal_".
const char* const kStoreBundle =
    "<plist version=\"1.0\"><dict>"
    "<key>VTGameShortID</key><string>zo</string>"
    "<key>VTGameType</key><string>free</string>"
    "<key>VTPlatform</key><string>UNIVERSAL</string>"
    "</dict></plist>";

// The keys are full product ids, prefix included. Gems is renamed to S1 in the store; coins has an
// empty value, which counts as no correction.
const char* const kStoreCorrections =
    "<plist version=\"1.0\"><dict>"
    "<key>zo_free_universal_gems</key><string>S1</string>"
    "<key>zo_free_universal_coins</key><string></string>"
    "</dict></plist>";

class iOSDeviceStoreTest : public ServicesStubTest {
protected:
    void SetUp() override
    {
        // The base class goes first because server_ is used further down.
        ServicesStubTest::SetUp();
        // Makes the test's own thread the main thread, which is what onMain in the results is
        // measured against.
        MainThreadQueue::instance().bindToCurrentThread();
        // The data path root is shared by the whole process, so the old one is kept for TearDown
        // to put back.
        savedRoot_ = ofGetDataPathRoot();
        ofSetDataPathRoot(bundle.path() + "/");
        bundle.write("InAppCorrectionList.plist", kStoreCorrections);
        BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromText(kStoreBundle)));
        ::setenv("ZEMBLE_ORIN_STORE_URL", server_->url("/store").c_str(), 1);
        // The starting behaviour of the stub: S1 is approved at once and restoring works. A test
        // that needs another outcome posts again before its request.
        server_->post("/control", R"({"products": {"S1": "approve"}, "restore": "ok", "login": "allow"})");
        storeBuyerResults().clear();
        storeGeneralResults().clear();
    }

    // Undoes the settings that outlive the fixture. Tests build their devices as locals, so those
    // are gone before the environment and the bundle change here.
    void TearDown() override
    {
        ::unsetenv("ZEMBLE_ORIN_STORE_URL");
        ::unsetenv("ZEMBLE_ORIN_STORE");
        HostOverlay::instance().clearItems();
        BundleInfo::setMain(nullptr);
        ofSetDataPathRoot(savedRoot_);
    }

    // Asks for the products of the keys and waits for the answer.
    std::vector<Device::InAppItem> loadProducts(iOSDevice& device, std::vector<std::string> keys)
    {
        std::vector<Device::InAppItem> items;
        for (const std::string& key : keys)
            items.push_back({key, "", ""});
        JMutex lock;
        bool done = false;
        // The device is handed pointers to the local list and lock and fills the list in place, so
        // the helper waits for the completion before it returns the list.
        device.requestProducts(&items, &lock, [&done] { done = true; });
        EXPECT_TRUE(pumpMainThreadUntil([&done] { return done; }));
        return items;
    }

    // Waits until at least count answers have come in since the results were last cleared. It is a
    // total and not an increase: after one answer, the next one is awaited with 2. Each turn also
    // runs HostServices::update(), as a game frame would.
    bool waitForBuyers(size_t count)
    {
        return pumpMainThreadUntil([count] {
            HostServices::update();
            return storeBuyerResults().size() >= count;
        });
    }

    // The folder that serves as data path root and holds the correction list.
    TempDir bundle;
    // The device's own folder, where host/store.xml lists open payments. A second device over the
    // same folder takes up what the first one left.
    TempDir documents;
    std::string savedRoot_;
};

} // namespace

TEST_F(iOSDeviceStoreTest, ProductIdsFollowThePrefixAndTheCorrectionList)
{
    iOSDevice device(documents.path());
    EXPECT_EQ(device.getProductIdPrefix(), "zo_free_universal_");
    EXPECT_EQ(device.getCorrectedProductId("zo_free_universal_gems"), "S1");
    // The way back goes through the list and then drops the prefix: S1 becomes
    // zo_free_universal_gems, then gems.
    EXPECT_EQ(device.storeIdToProductKey("S1"), "gems");
    // An empty correction leaves the full id in both directions.
    EXPECT_EQ(device.getCorrectedProductId("zo_free_universal_coins"), "zo_free_universal_coins");
    EXPECT_EQ(device.storeIdToProductKey("zo_free_universal_coins"), "coins");
    // An id that is neither in the list nor starts with the prefix comes back unchanged.
    EXPECT_EQ(device.storeIdToProductKey("other"), "other");
}

TEST_F(iOSDeviceStoreTest, ProductsAreListedWithPlainSpaces)
{
    iOSDevice device(documents.path());
    EXPECT_TRUE(device.canMakePayments());
    // The state is 1 as long as no products are loaded and turns to 0 once a request has brought
    // some.
    EXPECT_EQ(device.getProductsState(), 1);
    // The empty key is dropped from the request and from the answer, so two items go in and one
    // comes out.
    std::vector<Device::InAppItem> items = loadProducts(device, {"gems", ""});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "gems");
    // The escape is the euro sign; both gaps in the expected price are ordinary spaces.
    EXPECT_EQ(items[0].price, "1 234,50 \u20ac");
    EXPECT_EQ(items[0].title, "Gems");
    EXPECT_EQ(device.getProductsState(), 0);
    EXPECT_NE(server_->log().find("POST /store/products"), std::string::npos);

    // Only empty keys: complete before returning, the list untouched, state 1.
    std::vector<Device::InAppItem> empty{{"", "", ""}};
    bool done = false;
    // No pumping follows, so done can only be true if the completion ran inside the call. A null
    // lock is accepted here.
    device.requestProducts(&empty, nullptr, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(empty.size(), 1u);
    // The request without usable keys takes the state back from 0 to 1, although products had been
    // loaded before.
    EXPECT_EQ(device.getProductsState(), 1);
}

TEST_F(iOSDeviceStoreTest, PaymentOutcomesReachTheBuyer)
{
    iOSDevice device(documents.path());
    loadProducts(device, {"gems"});
    StoreStatListener stats;
    // A key that was not among the loaded products is refused by the return value.
    EXPECT_FALSE(device.buy("unknown", storeBuyerCallback));

    // The outcome is the word sent to the stub; the other fields are what the buyer and the
    // statistics should then show. A null stat means that no failure line is looked for.
    struct Case {
        const char* outcome;
        bool success;
        const char* error;
        const char* stat;
    };
    // The statistics name the store id S1 where the buyer gets the key gems. For a store failure
    // they also put "store error: " before the text, while the buyer gets the bare "Card
    // declined".
    const Case cases[] = {
        {"approve", true, "", nullptr},
        {"cancel", false, "inapp_user_cancelled", "IOS_STAT_INAPP_STORE_FAIL S1_inapp_user_cancelled"},
        {"fail", false, "Card declined", "IOS_STAT_INAPP_STORE_FAIL S1_store error: Card declined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        storeBuyerResults().clear();
        // The raw string stops inside the quoted value, so with cancel the body reads {"products":
        // {"S1": "cancel"}}.
        server_->post("/control", std::string(R"({"products": {"S1": ")") + c.outcome + "\"}}");
        ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
        EXPECT_TRUE(stats.has("IOS_STAT_INAPP_START gems"));
        ASSERT_TRUE(waitForBuyers(1));
        const StorePurchaseResult& r = storeBuyerResults()[0];
        EXPECT_EQ(r.key, "gems");
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.error, c.error);
        // A receipt comes with a success and is empty for a cancelled or failed payment.
        EXPECT_EQ(r.receipt.empty(), !c.success);
        EXPECT_TRUE(r.onMain);
        if (c.stat != nullptr) {
            EXPECT_TRUE(stats.has(c.stat));
        }
        // A purchase stays with the store until the buyer confirms it.
        if (c.success) {
            // Gives a payment that is finished too early the time to vanish from the file; its
            // record must still be there when the buyer confirms.
            pumpMainThreadFor(std::chrono::milliseconds(100));
            EXPECT_NE(TempDir::read(documents.file("host/store.xml")).find("<payment"), std::string::npos);
            device.confirmPurchase(r.key, r.receipt);
        }
    }
    // Every answered payment was finished and forgotten.
    EXPECT_TRUE(pumpMainThreadUntil([] { return true; }));
    EXPECT_NE(server_->log().find("POST /store/finish"), std::string::npos);
    // The file itself stays when the last payment is finished; it just holds no payment element
    // any more.
    std::string records = TempDir::read(documents.file("host/store.xml"));
    EXPECT_EQ(records.find("<payment"), std::string::npos) << records;
    struct stat info{};
    ASSERT_EQ(::stat(documents.file("host/store.xml").c_str(), &info), 0);
    // The mask removes the file type bits. What is left must be 0600: the owner reads and writes,
    // nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A record file that cannot be written (a full disk): no payment starts, as
// its answer after the game ended could not be asked for again, and the buyer
// hears so at once. Once the file can be written, payments start again.
TEST_F(iOSDeviceStoreTest, NoPaymentStartsWhileItsRecordCannotBeWritten)
{
    iOSDevice device(documents.path());
    loadProducts(device, {"gems"});
    // The server log keeps growing, so its present length is the point from which the search below
    // starts. Requests made while loading the products are left out that way.
    const size_t asked = server_->log().size();
    HostFiles::failWritesTo(documents.file("host/store.xml"));
    StderrCapture log;
    // The call still returns true, since the key is known. The failure to write the record reaches
    // the buyer through the callback.
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(waitForBuyers(1));
    // Writing has to work again before the second buy, which is expected to succeed.
    HostFiles::clearFailingWrites();
    log.finish();
    EXPECT_FALSE(storeBuyerResults()[0].success);
    EXPECT_EQ(storeBuyerResults()[0].error, "store error: the payment could not be started");
    EXPECT_EQ(server_->log().find("POST /store/payments", asked), std::string::npos) << server_->log();
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(waitForBuyers(2));
    EXPECT_TRUE(storeBuyerResults()[1].success);
}

// The second buy starts before the first is answered. Both use the same callback, so the differing
// receipts are what shows that two separate payments were made and that one answer was not given
// twice. Neither may fall through to the general callback.
TEST_F(iOSDeviceStoreTest, TwoBuysOfOneKeyAnswerInOrder)
{
    iOSDevice device(documents.path());
    loadProducts(device, {"gems"});
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(waitForBuyers(2));
    ASSERT_EQ(storeBuyerResults().size(), 2u);
    EXPECT_TRUE(storeBuyerResults()[0].success);
    EXPECT_TRUE(storeBuyerResults()[1].success);
    EXPECT_NE(storeBuyerResults()[0].receipt, storeBuyerResults()[1].receipt);
    EXPECT_TRUE(storeGeneralResults().empty());
}

TEST_F(iOSDeviceStoreTest, DeferredPaymentWaitsAndSurvivesTheDevice)
{
    server_->post("/control", R"({"products": {"S1": "defer"}})");
    {
        // The inner scope ends the first device before another one is built over the same folder,
        // as when a game is closed and started again.
        iOSDevice device(documents.path());
        device.setPurchaseCallback(storeGeneralCallback);
        loadProducts(device, {"gems"});
        ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
        // The buyer stops waiting: the payment waits for approval.
        ASSERT_TRUE(waitForBuyers(1));
        EXPECT_FALSE(storeBuyerResults()[0].success);
        EXPECT_EQ(storeBuyerResults()[0].error, Device::kInAppPending);
        EXPECT_TRUE(storeBuyerResults()[0].onMain);
        // The record holds the store id, S1, and not the key. It is all that the next device has
        // to find the payment again.
        EXPECT_NE(TempDir::read(documents.file("host/store.xml")).find("product=\"S1\""), std::string::npos);
    }
    // Approved while no game ran: the next run's first products request asks
    // again and hands the purchase to the general callback; the next run hears
    // nothing of the deferral.
    server_->post("/control", R"({"products": {"S1": "approve"}})");
    iOSDevice device(documents.path());
    device.setPurchaseCallback(storeGeneralCallback);
    loadProducts(device, {"gems"});
    ASSERT_TRUE(pumpMainThreadUntil([] { return !storeGeneralResults().empty(); }));
    EXPECT_EQ(storeGeneralResults()[0].key, "gems");
    EXPECT_TRUE(storeGeneralResults()[0].success);
    // Still the one answer from the first run: the buyer's callback does not outlive its device,
    // so the approval takes the general route.
    EXPECT_EQ(storeBuyerResults().size(), 1u);
}

TEST_F(iOSDeviceStoreTest, DeferredPaymentIsPolledUntilApproved)
{
    server_->post("/control", R"({"products": {"S1": "defer"}})");
    iOSDevice device(documents.path());
    device.setPurchaseCallback(storeGeneralCallback);
    loadProducts(device, {"gems"});
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(waitForBuyers(1));
    EXPECT_EQ(storeBuyerResults()[0].error, Device::kInAppPending);
    // Asked again every 2 s and still deferred: said once only.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4500);
    while (std::chrono::steady_clock::now() < until) {
        HostServices::update();
        pumpMainThreadFor(std::chrono::milliseconds(50));
    }
    EXPECT_NE(server_->log().find("GET /store/payments/"), std::string::npos) << server_->log();
    EXPECT_EQ(storeBuyerResults().size(), 1u);
    EXPECT_TRUE(storeGeneralResults().empty());
    // Approved: the purchase arrives once, through the general callback.
    server_->post("/control", R"({"products": {"S1": "approve"}})");
    // This wait runs HostServices::update() as well, because the same device is still polling and
    // no new products request is made.
    ASSERT_TRUE(pumpMainThreadUntil([] {
        HostServices::update();
        return !storeGeneralResults().empty();
    }));
    EXPECT_TRUE(storeGeneralResults()[0].success);
    EXPECT_EQ(storeGeneralResults()[0].key, "gems");
    EXPECT_EQ(storeBuyerResults().size(), 1u);
}

TEST_F(iOSDeviceStoreTest, RestoreAppendsOrShowsTheAlert)
{
    iOSDevice device(documents.path());
    loadProducts(device, {"gems"});
    // Gives the store a purchase that can be restored.
    ASSERT_TRUE(device.buy("gems", storeBuyerCallback));
    ASSERT_TRUE(waitForBuyers(1));

    std::vector<Device::InAppPurchase> restored;
    JMutex lock;
    // -1 stands for no answer yet, 0 for failed and 1 for restored, so the wait can ask for a
    // result of at least 0.
    int result = -1;
    device.restorePurchases(&restored, &lock, [&result](bool ok) { result = ok ? 1 : 0; });
    ASSERT_TRUE(pumpMainThreadUntil([&result] { return result >= 0; }));
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored[0].id, "gems");
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());

    server_->post("/control", R"({"restore": "fail"})");
    StderrCapture log;
    result = -1;
    device.restorePurchases(&restored, &lock, [&result](bool ok) { result = ok ? 1 : 0; });
    ASSERT_TRUE(pumpMainThreadUntil([&result] { return result >= 0; }));
    EXPECT_EQ(result, 0);
    std::vector<std::string> lines = HostOverlay::instance().dumpLines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the line
    // begins and ignores whatever follows the message.
    EXPECT_EQ(lines[0].rfind("alert title=\"Error\" message=\"Cannot connect to the store\"", 0), 0u) << lines[0];
    // The back key closes it.
    EXPECT_TRUE(HostOverlay::instance().back());
    // The overlay gets one update after the back key before its lines are read again.
    HostOverlay::instance().updateItems(0);
    EXPECT_TRUE(HostOverlay::instance().dumpLines().empty());
    EXPECT_NE(log.finish().find("store: restore failed"), std::string::npos);
}

TEST_F(iOSDeviceStoreTest, WithoutAUsableServiceEverythingFailsAtOnce)
{
    // Null leaves the address unset. The others are plain http to a host that is not this machine,
    // and two schemes that are not http at all, one of them with a loopback host.
    const char* urls[] = {nullptr, "http://store.example", "file:///tmp/store", "ftp://127.0.0.1/"};
    for (const char* url : urls) {
        SCOPED_TRACE(url ? url : "(unset)");
        // Without an address the local test store would answer: switched off.
        if (url != nullptr) {
            ::setenv("ZEMBLE_ORIN_STORE_URL", url, 1);
            ::unsetenv("ZEMBLE_ORIN_STORE");
        } else {
            ::unsetenv("ZEMBLE_ORIN_STORE_URL");
            ::setenv("ZEMBLE_ORIN_STORE", "off", 1);
        }
        // The capture begins before the device is built, so a message from its constructor is
        // counted too.
        StderrCapture log;
        iOSDevice device(documents.path());
        EXPECT_FALSE(device.canMakePayments());
        std::vector<Device::InAppItem> items{{"gems", "", ""}};
        bool done = false;
        device.requestProducts(&items, nullptr, [&done] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_EQ(device.getProductsState(), 1);
        EXPECT_FALSE(device.buy("gems", storeBuyerCallback));
        int result = -1;
        // As with the products, the answer must come before the call returns, and a null list and
        // a null lock are accepted.
        device.restorePurchases(nullptr, nullptr, [&result](bool ok) { result = ok ? 1 : 0; });
        EXPECT_EQ(result, 0);
        // Removes what a failed restore may have put on the overlay, so that nothing gathers over
        // the four rounds.
        HostOverlay::instance().clearItems();
        std::string text = log.finish();
        // One line break means one message: the refusal is logged once per device, although four
        // calls ran into it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(iOSDeviceStoreTest, StalledServiceFailsWithinTheBound)
{
    server_->post("/control", R"({"products": {"S1": "stall"}})");
    // Built without a device and with an empty folder. The last argument, 1, is left at its
    // default elsewhere in these tests.
    HostStore store("", server_->url("/store"), 1);
    int result = -1;
    StderrCapture log;
    // The bool is stored in an int, so a failure reads as 0 and stays distinct from the starting
    // -1.
    store.requestProducts({"S1"}, [&result](bool ok, const std::vector<HostStore::Product>&) { result = ok; });
    ASSERT_TRUE(pumpMainThreadUntil([&result] { return result >= 0; }));
    EXPECT_EQ(result, 0);
    EXPECT_NE(log.finish().find("store: products request failed"), std::string::npos);
    server_->post("/control", R"({"products": {"S1": "approve"}})");
}

TEST_F(iOSDeviceStoreTest, RecordFileIsCheckedOnRead)
{
    ::mkdir(documents.file("host").c_str(), 0700);
    // The markup breaks off inside a tag, as after an interrupted write. The store must start with
    // no records and keep these bytes under another name.
    documents.write("host/store.xml", "<store><payment id=\"x\"");
    StderrCapture log;
    {
        HostStore store(documents.path(), server_->url("/store"));
        EXPECT_TRUE(store.records().empty());
    }
    EXPECT_NE(log.finish().find("host/store.xml is unreadable; kept as "), std::string::npos);
    EXPECT_EQ(TempDir::read(documents.file("host/store.xml.unreadable")), "<store><payment id=\"x\"");

    // A round trip through text. The ids hold letters, digits and a hyphen, the product also
    // underscores, and all of them must pass the check on reading.
    std::vector<HostStore::Record> records{{"a1-b2", "S1"}, {"c3", "zo_free_universal_coins"}};
    std::vector<HostStore::Record> read;
    ASSERT_TRUE(HostStore::parseRecords(HostStore::serializeRecords(records), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].product, "zo_free_universal_coins");
    // Names that could escape the markup are refused.
    EXPECT_FALSE(HostStore::parseRecords("<store><payment id=\"a b\" product=\"S1\"/></store>", read));
    // Well-formed markup with a different root element is refused as well.
    EXPECT_FALSE(HostStore::parseRecords("<other/>", read));
}

// refusal() returns an empty text for a usable address and a non-empty one otherwise, so emptiness
// is compared with the expected flag.
TEST(HostStoreAddress, OnlySecureOrLoopbackServicesAreUsed)
{
    struct Case {
        const char* url;
        bool usable;
    };
    // The host is compared as a whole: 127.0.0.1.evil.example merely begins like a loopback
    // address. A user name before the host is refused even on loopback, and so is a space in the
    // path even with https.
    const Case cases[] = {
        {"https://store.example/api", true}, {"http://127.0.0.1:8080/store", true},
        {"http://localhost/store", true},    {"http://[::1]:9/store", true},
        {"http://store.example", false},     {"http://127.0.0.1.evil.example/", false},
        {"http://user@127.0.0.1/", false},   {"javascript:alert(1)", false},
        {"", false},                          {"https://a.example/x y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostStore::refusal(c.url).empty(), c.usable) << c.url;
}
