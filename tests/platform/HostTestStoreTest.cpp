/*
 * Drives the test store through its whole life: reading the catalogue, outcomes and ledger files,
 * listing products, taking payments through the overlay window, and recovering after a restart or
 * a failed write. Requests and payments are started directly, but their answers leave from the
 * update step, so each test calls step() before it looks at what was answered. The fixture
 * collects payment answers and receipts, while the ledger file in the documents folder carries
 * payments from one store object to the next.
 */
#include "platform/host/HostTestStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "core/WriteRetry.h"
#include "platform/StderrCapture.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostTestStoreWindow.h"
#include "support/StarvedDescriptors.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

namespace {

// Stands still until a test moves it, so a retry pause measured on this clock ends exactly when
// the test says so.
unsigned long long gLedgerClockMs = 5000000;

unsigned long long ledgerClock()
{
    return gLedgerClockMs;
}

// Products with a key are asked for with the store's prefix, so "gems" becomes "p_gems"; a product
// with an id is asked for by that id as it stands. "forever" is the one marked as not consumable,
// which the restore test relies on.
const char* const kCatalogue = "<TestStore>"
                               "<Product key=\"gems\" title=\"Gems\"><Price>$1.99</Price>"
                               "<Price region=\"RU\">75 руб.</Price></Product>"
                               "<Product key=\"forever\" title=\"Forever\" consumable=\"0\"><Price>$9.99</Price></Product>"
                               "<Product id=\"exact.id\" title=\"Exact\"><Price>$0.99</Price></Product>"
                               "</TestStore>";

class HostTestStoreTest : public ::testing::Test {
protected:
    // The catalogue lives in one temporary folder and the store's own files in another, under
    // host/, which is made here before a store is built.
    void SetUp() override
    {
        catalogue = bundle.write("store/test_store.xml", kCatalogue);
        ::mkdir(documents.file("host").c_str(), 0700);
    }
    // The overlay is one instance for the process, so a window left open by one test would
    // otherwise still be there in the next.
    void TearDown() override { HostOverlay::instance().clearItems(); }

    std::unique_ptr<HostTestStore> makeStore()
    {
        // The last argument supplies the product prefix, "p_", which turns catalogue keys into the
        // product names the game uses.
        auto store = std::make_unique<HostTestStore>(documents.path(), catalogue, [] { return std::string("p_"); });
        // Both lists grow together, so receipts[1] belongs to answers[1]. The error comes last
        // after a space, which is why an answer without an error ends in a blank, as in "p_gems
        // cancelled ". The handler holds the fixture's address, so a store must not outlive its
        // test.
        store->setPaymentHandler([this](const HostStoreService::Payment& payment) {
            answers.push_back(payment.product + " " + payment.state + " " + payment.error);
            receipts.push_back(payment.receipt);
        });
        return store;
    }
    // One host-loop step a second later (the outcomes are looked at once a second).
    void step(HostTestStore& store)
    {
        // The step is a little longer than the store's one-second interval, so each call is due
        // for a fresh look at the outcomes file. The store is updated on both sides of the overlay
        // with the same time, so what the window settles in between can be taken up within the
        // same step.
        now += 1100000;
        store.update(now);
        HostOverlay::instance().updateItems(now);
        store.update(now);
    }

    TempDir bundle;
    TempDir documents;
    std::string catalogue;
    uint64_t now = 1;
    std::vector<std::string> answers;
    std::vector<std::string> receipts;
};

TEST_F(HostTestStoreTest, FilesAreReadDefensively)
{
    std::vector<HostTestStore::Item> items;
    ASSERT_TRUE(HostTestStore::parseCatalogue(kCatalogue, items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].regionPrices.at("RU"), "75 руб.");
    EXPECT_FALSE(items[1].consumable);
    EXPECT_EQ(items[2].id, "exact.id");
    // A root element that is never closed makes the whole text fail, not just the part after it.
    EXPECT_FALSE(HostTestStore::parseCatalogue("<TestStore>", items));

    HostTestStore::Outcomes outcomes;
    // One text covers each kind of line: a comment, a product with a reason, the "*" rule for the
    // rest, and the three switches. The unknown word after "forever" drops that line alone; the
    // parse still succeeds and no entry is made for it.
    ASSERT_TRUE(HostTestStore::parseOutcomes("# comment\ngems fail Card declined\n* defer\nproducts fail\n"
                                             "restore fail\npayments off\nforever nonsense\n",
                                             outcomes));
    EXPECT_EQ(outcomes.byKey.at("gems").kind, "fail");
    EXPECT_EQ(outcomes.byKey.at("gems").text, "Card declined");
    EXPECT_EQ(outcomes.byKey.count("forever"), 0u);
    EXPECT_TRUE(outcomes.hasEvery);
    EXPECT_EQ(outcomes.every.kind, "defer");
    EXPECT_FALSE(outcomes.productsOk);
    EXPECT_FALSE(outcomes.restoreOk);
    EXPECT_FALSE(outcomes.paymentsOn);
    // One byte over the limit is enough for a refusal, whatever the text holds.
    EXPECT_FALSE(HostTestStore::parseOutcomes(std::string(HostTestStore::kFileLimit + 1, 'x'), outcomes));

    // Written out and read back, the entries must survive unchanged, including the deferred one,
    // which has no receipt yet.
    std::vector<HostTestStore::LedgerEntry> ledger{{"P1", "TEST-1", "p_gems", "purchased", 7},
                                                   {"P2", "", "p_forever", "deferred", 8}};
    std::vector<HostTestStore::LedgerEntry> read;
    ASSERT_TRUE(HostTestStore::parseLedger(HostTestStore::serializeLedger(ledger), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].receipt, "TEST-1");
    EXPECT_EQ(read[1].time, 8);
    // An unknown state refuses the whole ledger rather than skipping the payment, unlike an
    // unknown word in the outcomes.
    EXPECT_FALSE(HostTestStore::parseLedger("<ledger><payment id=\"x\" product=\"p\" state=\"odd\"/></ledger>", read));
}

// A catalogue the store cannot use is told in one sentence, whatever the
// reason (a missing file, a folder, a read that fails, a text that is no
// catalogue), and the store lists no products.
TEST_F(HostTestStoreTest, ACatalogueThatCannotBeUsedIsToldInOneSentence)
{
    // Each case puts something different at the catalogue's path and names the middle of the
    // sentence expected for it. The starved case has a good catalogue, and it is the lack of a
    // free descriptor that makes the read fail.
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::string told;
        bool starved = false;
    } cases[] = {
        {"missing", [](const std::string&) {}, "is missing"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "is a folder, not a regular file"},
        {"a loop of links", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
         "cannot be read: Too many levels of symbolic links"},
        {"no catalogue", [this](const std::string&) { bundle.write("store/test_store.xml", "<TestStore>"); },
         "is not a product catalogue"},
        {"no descriptor left", [this](const std::string&) { bundle.write("store/test_store.xml", kCatalogue); },
         "cannot be read: Too many open files", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder, a link or a file here, and each case needs the
        // path empty.
        std::filesystem::remove_all(catalogue);
        c.make(catalogue);
        auto store = makeStore();
        std::vector<std::string> listed;
        StderrCapture log;
        // Request and step are wrapped together so that both can run while no descriptor is free.
        // The log capture starts after the store is built, so the sentence has to come from these
        // calls and not from the constructor.
        auto request = [&] {
            store->requestProducts({"p_gems"}, [&listed](bool, const auto& products) {
                for (const auto& product : products)
                    listed.push_back(product.id);
            });
            step(*store);
        };
        if (c.starved)
            withoutFreeDescriptors(request);
        else
            request();
        const std::string text = log.finish();
        EXPECT_NE(text.find("test store: the catalogue store/test_store.xml " + c.told + "; no products\n"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(listed.empty());
    }
}

TEST_F(HostTestStoreTest, PaymentsThroughTheWindow)
{
    auto store = makeStore();
    std::vector<std::string> listed;
    // "p_other" is not in the catalogue: it is left out of the list, and the request as a whole
    // still succeeds.
    store->requestProducts({"p_gems", "exact.id", "p_other"}, [&listed](bool ok, const auto& products) {
        listed.push_back(ok ? "ok" : "fail");
        for (const auto& product : products)
            listed.push_back(product.id + " " + product.price);
    });
    EXPECT_TRUE(listed.empty()) << "answers leave from the update step";
    step(*store);
    EXPECT_EQ(listed, (std::vector<std::string>{"ok", "p_gems $1.99", "exact.id $0.99"}));
    // Asking: the window waits for a tap.
    std::string payment = store->startPayment("p_gems");
    // A known product gives a payment name to use later with finish(); an unknown one gives an
    // empty string and opens no window, as the single overlay line below shows.
    ASSERT_FALSE(payment.empty());
    EXPECT_TRUE(store->startPayment("p_unknown").empty());
    step(*store);
    ASSERT_EQ(HostOverlay::instance().dumpLines().size(), 1u);
    std::string line = HostOverlay::instance().dumpLines()[0];
    // Searching backwards from position 0 tests for a prefix, so the button position after "buy="
    // may be anything.
    EXPECT_EQ(line.rfind("teststore product=p_gems price=\"$1.99\" state=asking buy=", 0), 0u) << line;
    // Going back closes the window without buying, and the next step reports the payment as
    // cancelled.
    EXPECT_TRUE(HostOverlay::instance().back());
    step(*store);
    EXPECT_EQ(answers, std::vector<std::string>{"p_gems cancelled "});
    // Preset outcomes close the window by themselves.
    documents.write("host/test_store.txt", "gems approve\n");
    // The new outcomes must be read before the payment starts, hence a step between writing the
    // file and paying.
    step(*store);
    payment = store->startPayment("p_gems");
    step(*store);
    step(*store);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], "p_gems purchased ");
    EXPECT_EQ(receipts[1].rfind("TEST-", 0), 0u);
    // The cancelled payment left no entry, so the approved one stands alone.
    ASSERT_EQ(store->ledger().size(), 1u);
    EXPECT_EQ(store->ledger()[0].state, "purchased");
    store->finish(payment);
    // Finishing changes the state but keeps the entry in the ledger.
    EXPECT_EQ(store->ledger()[0].state, "finished");
    struct stat info {};
    ASSERT_EQ(::stat(documents.file("host/test_store.xml").c_str(), &info), 0);
    // The mask leaves the permission bits: the ledger may be read and written by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HostTestStoreTest, DeferredAndRestored)
{
    documents.write("host/test_store.txt", "* defer\n");
    auto store = makeStore();
    step(*store);
    store->startPayment("p_forever");
    // More steps than the answer needs, so that a deferral repeated on a later step would show up
    // as a second answer.
    step(*store);
    step(*store);
    step(*store);
    // Deferred is said once, so the game stops waiting; the payment stays open.
    EXPECT_EQ(answers, std::vector<std::string>{"p_forever deferred "});
    ASSERT_EQ(store->ledger().size(), 1u);
    EXPECT_EQ(store->ledger()[0].state, "deferred");
    // The file names another outcome: the deferred payment is answered once.
    documents.write("host/test_store.txt", "* approve\n");
    step(*store);
    step(*store);
    ASSERT_EQ(answers, (std::vector<std::string>{"p_forever deferred ", "p_forever purchased "}));
    step(*store);
    EXPECT_EQ(answers.size(), 2u);
    // A kill before the goods were handed over: the next run answers again,
    // with the same receipt, after its first products request.
    std::string receipt = receipts[1];
    // A second store on the same documents folder stands in for the next run. It knows the payment
    // from the ledger file, where it is still "purchased" because finish() was not called.
    store = makeStore();
    store->resumeRecorded();
    // Resuming twice must not answer twice: one step later there is a single new answer, the third
    // in all.
    store->resumeRecorded();
    step(*store);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], "p_forever purchased ");
    EXPECT_EQ(receipts[2], receipt);
    // The restore below still returns this product, so a finished payment for a non-consumable
    // stays restorable.
    store->finish(store->ledger()[0].payment);
    // Restore answers the non-consumable with its receipt; refused on demand.
    std::vector<std::string> restored;
    store->restore([&restored](bool ok, const auto& list, const std::string& error) {
        restored.push_back(ok ? "ok" : "fail " + error);
        for (const auto& item : list)
            restored.push_back(item.product + " " + item.receipt);
    });
    step(*store);
    EXPECT_EQ(restored, (std::vector<std::string>{"ok", "p_forever " + receipt}));
    documents.write("host/test_store.txt", "restore fail\n");
    // This step lets the store read the new outcomes; the restore that follows is then refused
    // under them.
    step(*store);
    restored.clear();
    store->restore([&restored](bool ok, const auto&, const std::string& error) {
        restored.push_back(ok ? "ok" : "fail " + error);
    });
    step(*store);
    EXPECT_EQ(restored, std::vector<std::string>{"fail Test store: restore refused"});
}

TEST_F(HostTestStoreTest, UnreadableLedgerIsKeptAside)
{
    documents.write("host/test_store.xml", "<ledger><payment");
    StderrCapture log;
    auto store = makeStore();
    EXPECT_TRUE(store->ledger().empty());
    // The damaged text is moved aside unchanged while the store is being built, and the store
    // itself starts with an empty ledger.
    EXPECT_EQ(TempDir::read(documents.file("host/test_store.xml.unreadable")), "<ledger><payment");
    std::string text = log.finish();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // An outcomes file over 1 MiB is refused with one line, however often it is looked at.
    documents.write("host/test_store.txt", std::string(HostTestStore::kFileLimit + 10, '#'));
    StderrCapture again;
    step(*store);
    step(*store);
    text = again.finish();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// Outcomes that cannot be read now, or a file too large to be read, keep the
// outcomes as they were, with one sentence each time the trouble changes.
TEST_F(HostTestStoreTest, OutcomesThatCannotBeReadAreSaidInASentence)
{
    const std::string outcomes = documents.write("host/test_store.txt", "* approve\n");
    auto store = makeStore();
    // The good outcomes are read once first, so there is something to keep when reading starts to
    // fail.
    step(*store);
    StderrCapture log;
    // Both steps below meet the same error and share one sentence; the oversized file is a new
    // trouble and earns the second.
    HostFiles::failReadsOf(outcomes, EMFILE, 2);
    step(*store);
    step(*store);
    documents.write("host/test_store.txt", std::string(HostTestStore::kFileLimit + 10, '#'));
    step(*store);
    EXPECT_EQ(log.finish(), "test store: host/test_store.txt cannot be read (Too many open files); the outcomes "
                            "stay as they were\n"
                            "test store: host/test_store.txt is larger than 1 MiB; the outcomes stay as they "
                            "were\n");
    // The failing reads are set for the whole process, not for this store, so they are cleared
    // before other tests run.
    HostFiles::clearFailingReads();
}

// A ledger that cannot be written (a full disk, a folder turned read-only):
// an approval is refused rather than answered unrecorded, and the ledger
// kept in memory is written again once the folder can be written, without a
// restart, logged once each way.
TEST_F(HostTestStoreTest, AnUnwritableLedgerRefusesApprovalsAndIsWrittenAgainLater)
{
    // With the clock under the test's control, no retry can fall due between the steps before the
    // test moves the time on.
    ofSetSystemTimeSource(&ledgerClock);
    documents.write("host/test_store.txt", "* approve\n");
    auto store = makeStore();
    step(*store);
    const std::string ledgerFile = documents.file("host/test_store.xml");
    store->startPayment("p_gems");
    step(*store);
    step(*store);
    ASSERT_EQ(answers, std::vector<std::string>{"p_gems purchased "});
    // Keeps the name of the recorded payment, which is finished later while the ledger cannot be
    // written.
    const std::string paid = store->ledger()[0].payment;

    // A folder where the ledger stood: no write of it can work.
    std::filesystem::remove(ledgerFile);
    std::filesystem::create_directory(ledgerFile);
    StderrCapture log;
    store->startPayment("p_gems");
    step(*store);
    step(*store);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], "p_gems failed Test store: the payment could not be recorded");
    EXPECT_TRUE(receipts[1].empty());
    // The change is accepted in memory although the file cannot take it. The single entry also
    // shows that the refused approval was not left behind in the ledger.
    store->finish(paid);
    ASSERT_EQ(store->ledger().size(), 1u);
    EXPECT_EQ(store->ledger()[0].state, "finished");

    std::filesystem::remove(ledgerFile);
    // The path is free again, but the clock has not moved since the failed write, so this step
    // must not try yet.
    step(*store);
    EXPECT_FALSE(std::filesystem::exists(ledgerFile)) << "written again after a pause";
    // Moving on by exactly the pause is enough: the next step writes the ledger without a new
    // payment or change.
    gLedgerClockMs += WriteRetry::kPauseMs;
    step(*store);
    const std::string text = log.finish();
    ofSetSystemTimeSource(nullptr);
    std::vector<HostTestStore::LedgerEntry> written;
    // Reading the file back, not the store's memory, proves that the finish made during the
    // trouble reached the disk.
    ASSERT_TRUE(HostTestStore::parseLedger(TempDir::read(ledgerFile), written)) << TempDir::read(ledgerFile);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].payment, paid);
    EXPECT_EQ(written[0].state, "finished");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("test store: " + ledgerFile + " could not be written"), std::string::npos) << text;
    EXPECT_NE(text.find("test store: " + ledgerFile + " is written again"), std::string::npos) << text;
}

} // namespace
