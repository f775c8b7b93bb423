// The house mediation client under the manager: presence by the chosen
// outcome, the one-second video on the host overlay, its trace lines and the
// answers its end sends; closing early or a failure pays nothing.
#include "AdTestSupport.h"

#include "ads/AdPresenceRequest.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "platform/host/HostClock.h"
#include "platform/host/MovieDecoder.h"
#include "platform/host/HouseAdCatalogue.h"
#include "platform/host/HouseMediationClient.h"
#include "platform/host/HouseOfferWallClient.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/HostFiles.h"
#include "core/HeldFiles.h"
#include "core/WriteRegistry.h"
#include "support/StarvedDescriptors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace adtest;

namespace {

class HouseMediationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostOverlay::instance().clearItems();
        IOSHeyzap::setClientMaker(nullptr);
        env.manager();
        sendNamedEvent(kEventConfigFileUpdate);
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        unsetenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    }
    static bool asked()
    {
        AdPresenceRequest query;
        query.name = "glow";
        sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
        return query.available;
    }
    static void runFor(uint64_t micros)
    {
        MainThreadQueue::instance().drain();
        HostOverlay::instance().updateItems(HostClock::monotonicMicros() + micros);
        MainThreadQueue::instance().drain();
    }

    AdEnvironment env;
    EventLog answers{{kEventAdGlowReturn, kEventAdChestResultOk, kEventAdChestResultFail, kEventAdHintReturn}};
};

TEST_F(HouseMediationTest, TheOutcomeDecidesPresenceAndAnswers)
{
    struct Case {
        const char* mode;
        bool present;
        std::vector<std::string> answers;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"ok",
         true,
         {"event_ad_chest_result_ok chest_bonus_for_ad"},
         {"video chest_bonus_for_ad started", "video chest_bonus_for_ad ok"}},
        {"rewarded", true, {"event_ad_chest_result_ok chest_bonus_for_ad"}, {}},
        {"fail", true, {"event_ad_chest_result_fail chest_bonus_for_ad"}, {"video chest_bonus_for_ad failed"}},
        {"none", false, {}, {}},
    };
    for (const Case& c : cases) {
        setenv("ZEMBLE_ORIN_REWARDED_VIDEO", c.mode, 1);
        const size_t traced = env.trace("ad").size();
        EXPECT_EQ(asked(), c.present) << c.mode;
        EXPECT_EQ(Device::isAdVideoReady(), c.present) << c.mode;
        sendNamedEvent(kEventAdChestClicked);
        // Nothing answers inside the click.
        EXPECT_TRUE(answers.lines.empty()) << c.mode;
        if (std::string(c.mode) == "ok") {
            ASSERT_EQ(HostOverlay::instance().items().size(), 1u);
            runFor(0);
            const std::string line = HostOverlay::instance().items()[0]->dumpLine();
            EXPECT_EQ(line.rfind("housead kind=rewarded tag=chest_bonus_for_ad state=playing frame=1/10 close=", 0), 0u)
                << line;
            // Half a second in, nothing has ended; the music is silent.
            runFor(500000);
            EXPECT_TRUE(answers.lines.empty());
            EXPECT_FALSE(env.music().isSwitchOn("house_ad"));
        }
        runFor(1000001);
        EXPECT_TRUE(env.music().isSwitchOn("house_ad")) << c.mode;
        EXPECT_TRUE(HostOverlay::instance().items().empty()) << c.mode;
        EXPECT_EQ(answers.take(), c.answers) << c.mode;
        if (!c.trace.empty()) {
            std::vector<std::string> lines = env.trace("ad");
            EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(traced), lines.end()), c.trace)
                << c.mode;
        }
    }
}

TEST_F(HouseMediationTest, ClosingEarlyPaysNothing)
{
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    ASSERT_EQ(HostOverlay::instance().items().size(), 1u);
    runFor(0);
    EXPECT_FALSE(env.music().isSwitchOn("house_ad"));
    EXPECT_TRUE(HostOverlay::instance().back());
    EXPECT_TRUE(env.music().isSwitchOn("house_ad"));
    runFor(2000000);
    EXPECT_TRUE(answers.lines.empty());
    EXPECT_EQ(env.trace("ad").back(), "video hint1 closed");
    // The next video is available again and pays.
    EXPECT_TRUE(asked());
}

TEST_F(HouseMediationTest, NoCallbackReachesADestroyedAdapter)
{
    setenv("ZEMBLE_ORIN_REWARDED_VIDEO", "fail", 1);
    sendNamedEvent(kEventAdChestClicked);
    unsetenv("ZEMBLE_ORIN_REWARDED_VIDEO");
    sendNamedEvent(kEventAdHintClicked, EventValue(), EventValue("hint1"));
    env.dropManager();
    // The video went with its client, and the music is back.
    EXPECT_TRUE(env.music().isSwitchOn("house_ad"));
    runFor(2000000);
    EXPECT_TRUE(answers.lines.empty());
}

// The sample catalogue holds the one-second movie, two interstitials and
// the walls' offers; entries naming files outside the folder, and offers
// without a whole credit within the balance limit, are left out.
TEST(HouseAdCatalogueTest, SampleAndOddEntries)
{
    const std::string folder = BuildPaths::bundleDir() + "/ads/";
    const HouseAdCatalogue sample = HouseAdCatalogue::read(folder + "house_ads.xml");
    EXPECT_EQ(sample.video(), folder + "house_video.mp4");
    MovieDecoder movie;
    std::string reason;
    EXPECT_TRUE(movie.open(sample.video(), reason)) << reason;
    EXPECT_EQ(movie.declaredPictures(), 10);
    EXPECT_EQ(movie.declaredMicros(), 1000000u);
    ASSERT_EQ(sample.interstitials().size(), 2u);
    EXPECT_EQ(sample.interstitials()[0].file, folder + "interstitial_quest.png");
    std::vector<int64_t> credits;
    for (const HouseOfferWallPanel::Offer& offer : sample.offers("nativex"))
        credits.push_back(offer.credit);
    EXPECT_EQ(credits, (std::vector<int64_t>{25, 15}));
    EXPECT_TRUE(sample.offers("elsewhere").empty());
    // Each offer's title has its text in both languages' files.
    for (const char* wall : {"nativex", "supersonic"})
        for (const HouseOfferWallPanel::Offer& offer : sample.offers(wall)) {
            EXPECT_EQ(offer.titleKey.rfind("HOUSE_WALL_OFFER_", 0), 0u) << offer.title;
            for (const char* language : {"EN", "RU"})
                EXPECT_NE(TempDir::read(BuildPaths::bundleDir() + "/localization/" + language + "/ads.xml")
                              .find("<String name=\"" + offer.titleKey + "\">"),
                          std::string::npos)
                    << offer.titleKey << " " << language;
        }

    const HouseAdCatalogue odd = HouseAdCatalogue::parse(
        "<HouseAds><Video file=\"../v.mp4\"/><Interstitial file=\"/etc/a.png\"/><Interstitial file=\"b.png\"/>"
        "<Wall name=\"nativex\"><Offer credit=\"0\"/><Offer credit=\"x\"/>"
        "<Offer title=\"t\" title_key=\"K\" credit=\"7\"/><Offer credit=\"+5\"/><Offer credit=\" 3\"/>"
        "<Offer credit=\"1.5\"/><Offer credit=\"12abc\"/>"
        "<Offer credit=\"99999999999\"/><Offer credit=\"2147483648\"/><Offer credit=\"0009\"/></Wall>"
        "</HouseAds>",
        "/f/");
    EXPECT_EQ(odd.video(), "");
    ASSERT_EQ(odd.interstitials().size(), 1u);
    EXPECT_EQ(odd.interstitials()[0].file, "/f/b.png");
    // A credit reads as every amount from outside does: whole, 1 to 2^31 - 1.
    credits.clear();
    for (const HouseOfferWallPanel::Offer& offer : odd.offers("nativex"))
        credits.push_back(offer.credit);
    EXPECT_EQ(credits, (std::vector<int64_t>{7, 9}));
    EXPECT_EQ(odd.offers("nativex")[0].titleKey, "K");
    EXPECT_EQ(odd.offers("nativex")[1].title, "Offer");
    EXPECT_EQ(odd.offers("nativex")[1].titleKey, "");
    EXPECT_TRUE(HouseAdCatalogue::parse("<HouseAds", "/f/").interstitials().empty());
    EXPECT_EQ(HouseAdCatalogue::read("/no/such/house_ads.xml").video(), "");
}

// Interstitials take the catalogue's pictures in turn, titled by them.
TEST(HouseAdCatalogueTest, InterstitialsInTurn)
{
    HostOverlay::instance().clearItems();
    HouseMediationClient client(std::string(),
                                HouseAdCatalogue::read(BuildPaths::bundleDir() + "/ads/house_ads.xml"));
    client.start(std::string());
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        client.showInterstitial();
        ASSERT_NE(client.getPanel(), nullptr);
        const std::string line = client.getPanel()->dumpLine();
        shown.push_back(line.substr(0, line.find(" state=")));
        client.getPanel()->close(false);
        HostOverlay::instance().updateItems(HostClock::monotonicMicros());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"housead kind=interstitial tag=The quest of the game",
                                               "housead kind=interstitial tag=The mini-games of the game",
                                               "housead kind=interstitial tag=The quest of the game"}));
    HostOverlay::instance().clearItems();
}

} // namespace

// The offer wall's balances file reaches the player's balance on a
// redemption: only a whole number from 0 to the balance limit is read from it;
// anything else reads as nothing (and stays in the file as it is).
TEST(HouseOfferWallClientTest, OnlyABalanceABalanceHoldsIsReadFromTheFile)
{
    TempDir dir;
    const std::string balances = dir.file("walls.json");
    HouseOfferWallClient client("nativex", true, dir.file("settings.json"), balances, {});
    const struct {
        const char* value;
        int64_t read;
    } cases[] = {
        {"\"40\"", 40},
        {"\"0\"", 0},
        {"\"2147483647\"", 2147483647},
        {"7", 7},
        {"\"2147483648\"", 0},
        {"\"99999999999999999999\"", 0},
        {"\"-500\"", 0},
        {"\"1.5\"", 0},
        {"\"12abc\"", 0},
        {"4294967336", 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("{\"nativex\":") + c.value + "}";
        dir.write("walls.json", text);
        EXPECT_EQ(client.storedBalance(), c.read) << c.value;
        EXPECT_EQ(TempDir::read(balances), text);
    }
}

namespace {

// The redemptions a wall reports, "BALANCES@TOTAL" (a receipt of a ledger
// with an identity: "BALANCES@LEDGER:TOTAL").
class Redemptions : public OfferWallClient::Delegate {
public:
    void currencyRedeemed(const std::vector<int64_t>& balances, const OfferWallClient::Receipt& receipt) override
    {
        std::string line;
        for (int64_t balance : balances)
            line += std::to_string(balance) + " ";
        reports.push_back(line + "@" + (receipt.ledger.empty() ? "" : receipt.ledger + ":") +
                          std::to_string(receipt.total));
        last = receipt;
    }
    OfferWallClient::Receipt last;
    std::vector<std::string> reports;
};

// The client started with the log as its delegate, its connection open.
void connect(HouseOfferWallClient& client, Redemptions& log)
{
    client.setDelegate(&log);
    client.start("1", "player");
    MainThreadQueue::instance().drain();
}

// The wall's report after a redemption, read in a later frame.
std::string redeem(HouseOfferWallClient& client, Redemptions& log)
{
    client.redeemCurrency();
    MainThreadQueue::instance().drain();
    return log.reports.empty() ? std::string("none") : log.reports.back();
}

} // namespace

// A redemption reports the balance with its receipt and clears nothing: the
// balance goes only when the game confirms the receipt, and what a later
// offer added stays. A confirmation that cannot be written is held and the
// file still reports the same receipt, so a restart then pays nothing twice.
TEST(HouseOfferWallClientTest, ABalanceGoesOnlyWithItsReceiptConfirmed)
{
    TempDir dir;
    const std::string balances = dir.file("host/walls.json");
    dir.write("host/walls.json", "{\"nativex\":\"40\"}");
    Redemptions log;
    HouseOfferWallClient client("nativex", true, dir.file("settings.json"), balances, {});
    connect(client, log);

    EXPECT_EQ(redeem(client, log), "40 @40");
    EXPECT_EQ(redeem(client, log), "40 @40") << "reported again, not cleared";
    EXPECT_EQ(TempDir::read(balances), "{\"nativex\":\"40\"}");
    client.confirmRedeemed({"", 40});
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"0\", \"nativex_redeemed\" : \"40\" }");
    log.reports.clear();
    EXPECT_EQ(redeem(client, log), "@0");

    // 25 reported; 15 more completed before the confirmation stay.
    dir.write("host/walls.json", "{\"nativex\":\"25\",\"nativex_redeemed\":\"40\"}");
    EXPECT_EQ(redeem(client, log), "25 @65");
    dir.write("host/walls.json", "{\"nativex\":\"40\",\"nativex_redeemed\":\"40\"}");
    client.confirmRedeemed({"", 65});
    client.confirmRedeemed({"", 50}); // older: nothing
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"15\", \"nativex_redeemed\" : \"65\" }");

    // The file cannot be written: memory holds the confirmation, the file the
    // report a restart gets again.
    HostFiles::failWritesTo(balances);
    client.confirmRedeemed({"", 80});
    EXPECT_EQ(redeem(client, log), "@0");
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"15\", \"nativex_redeemed\" : \"65\" }");
    {
        Redemptions again;
        HouseOfferWallClient restarted("nativex", true, dir.file("settings.json"), balances, {});
        connect(restarted, again);
        EXPECT_EQ(redeem(restarted, again), "15 @80");
    }
    HostFiles::clearFailingWrites();
    WriteRegistry::writeUnsaved(true);
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"0\", \"nativex_redeemed\" : \"80\" }");

    // A total that does not read, or a balance written as a number, as the
    // walls do not write them.
    dir.write("host/walls.json", "{\"nativex\":\"5\",\"nativex_redeemed\":\"-3\"}");
    log.reports.clear();
    EXPECT_EQ(redeem(client, log), "@0");
    EXPECT_EQ(TempDir::read(balances), "{\"nativex\":\"5\",\"nativex_redeemed\":\"-3\"}");
    dir.write("host/walls.json", "{\"nativex\":7,\"other\":\"1\"}");
    EXPECT_EQ(redeem(client, log), "7 @7");
    client.confirmRedeemed({"", 7});
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"0\", \"nativex_redeemed\" : \"7\" }");
    EXPECT_EQ(redeem(client, log), "@0");
}

// A ledger file that cannot be read now (the process out of descriptors) says
// nothing of the ledger: the wall reports nothing, confirms nothing and writes
// nothing over it, neither then nor by a later write retry, while what memory
// held of it no longer stands for it. An offer completed meanwhile waits and
// reaches the ledger the file holds once it reads.
TEST(HouseOfferWallClientTest, ALedgerThatCannotBeReadNowIsNeverWrittenOver)
{
    TempDir dir;
    HostFiles::setDocumentsFolder(dir.path());
    const std::string balances = dir.file("host/house_walls.json");
    dir.write("host/house_walls.json", "{\"nativex\":\"0\",\"nativex_redeemed\":\"80\"}");
    Redemptions log;
    auto client = std::make_unique<HouseOfferWallClient>("nativex", true, dir.file("host/house_ads.txt"), balances,
                                                         std::vector<HouseOfferWallPanel::Offer>{{"Play", 15, ""}});
    connect(*client, log);
    EXPECT_EQ(redeem(*client, log), "@0");

    // Another copy of the ledger comes back while the game runs, and the
    // process cannot open it.
    const std::string restored = "{\"nativex\":\"40\",\"nativex_redeemed\":\"65\"}";
    dir.write("host/house_walls.json", restored);
    client->show(9);
    ASSERT_NE(client->getPanel(), nullptr);
    withoutFreeDescriptors([&] {
        client->getPanel()->complete(0);
        log.reports.clear();
        client->redeemCurrency();
        MainThreadQueue::instance().drain();
        client->confirmRedeemed({"", 80});
        WriteRegistry::writeUnsaved(true);
        WriteRegistry::writeAll();
        return 0;
    });
    EXPECT_EQ(log.reports, std::vector<std::string>{"@0"});
    EXPECT_TRUE(HeldFiles::held(balances));
    EXPECT_EQ(TempDir::read(balances), restored);
    // The retries once it can be read: the file's ledger, with the offer.
    WriteRegistry::writeUnsaved(false);
    WriteRegistry::writeAll();
    EXPECT_EQ(TempDir::read(balances), restored);
    EXPECT_EQ(redeem(*client, log), "55 @120");
    EXPECT_FALSE(HeldFiles::held(balances));
    EXPECT_EQ(TempDir::read(balances), "{ \"nativex\" : \"55\", \"nativex_redeemed\" : \"65\" }");

    // A receipt of another ledger takes nothing off this one.
    client->confirmRedeemed({"A-1", 120});
    EXPECT_EQ(redeem(*client, log), "55 @120");
    client->confirmRedeemed({"", 120});
    EXPECT_EQ(redeem(*client, log), "@0");

    HostOverlay::instance().clearItems();
    client.reset();
    HostFiles::setDocumentsFolder(std::string());
}

// A ledger the file holds that is refused (its balance, total or identity not
// as ledgers write them) is not redeemed, and an offer completed over it does
// not wait for a file that will never read: its text is kept aside once, and a
// new ledger with the offer's credit takes its place (the file's other members
// stay where they can).
TEST(HouseOfferWallClientTest, AnOfferCompletedOverARefusedLedgerStartsANewOne)
{
    const struct {
        const char* text;
        const char* other; // the member beside the ledger after the write, if any
    } cases[] = {
        {"{\"nativex\":\"-500\",\"other\":\"1\"}", "\"other\" : \"1\""},
        {"{\"nativex\":\"5\",\"nativex_redeemed\":\"-3\",\"other\":\"1\"}", "\"other\" : \"1\""},
        {"{\"nativex\":\"5\",\"nativex_ledger\":\"no ledger\"}", nullptr},
        // Members the walls do not write: the file starts again.
        {"{\"nativex\":4294967336,\"other\":\"1\"}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        HostFiles::setDocumentsFolder(dir.path());
        const std::string balances = dir.file("host/house_walls.json");
        dir.write("host/house_walls.json", c.text);
        Redemptions log;
        auto client = std::make_unique<HouseOfferWallClient>(
            "nativex", true, dir.file("host/house_ads.txt"), balances,
            std::vector<HouseOfferWallPanel::Offer>{{"Play", 15, ""}});
        connect(*client, log);
        EXPECT_EQ(redeem(*client, log), "@0");
        EXPECT_EQ(TempDir::read(balances), c.text);

        client->show(9);
        ASSERT_NE(client->getPanel(), nullptr);
        client->getPanel()->complete(0);
        const std::string report = redeem(*client, log);
        EXPECT_EQ(report, "15 @" + log.last.ledger + ":15");
        EXPECT_TRUE(OfferWallClient::Receipt::isLedgerId(log.last.ledger)) << log.last.ledger;
        EXPECT_EQ(TempDir::read(balances + ".unreadable"), c.text);
        EXPECT_FALSE(HostFiles::exists(balances + ".unreadable.2")) << "kept aside once";
        const std::string written = TempDir::read(balances);
        EXPECT_NE(written.find("\"nativex\" : \"15\""), std::string::npos) << written;
        EXPECT_NE(written.find("\"nativex_ledger\" : \"" + log.last.ledger + "\""), std::string::npos) << written;
        if (c.other != nullptr) {
            EXPECT_NE(written.find(c.other), std::string::npos) << written;
        }
        client->confirmRedeemed(log.last);
        log.reports.clear();
        EXPECT_EQ(redeem(*client, log), "@0");

        HostOverlay::instance().clearItems();
        client.reset();
        HostFiles::setDocumentsFolder(std::string());
    }
}
