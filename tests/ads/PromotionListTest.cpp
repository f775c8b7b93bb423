// The promotion list against the services stub: the request, the saved reply
// and its files, replies that must change nothing, unsafe file names, the
// lock that defers a list, and the statistics text.
#include "PromoTestSupport.h"

#include "ads/FullscreenPromoOperator.h"
#include "ads/PromoEntry.h"
#include "application/Application.h"
#include "core/Json.h"
#include "online/Networking.h"
#include "platform/host/HostReachability.h"
#include "resources/CocoaDownloadManager.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

using namespace promotest;

namespace {

// stat succeeds for folders as well as files, so the same helper checks a downloaded picture and
// the removal of a whole version folder.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Every file below a folder, relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& root)
{
    std::vector<std::string> files;
    // The iterator throws when the root does not exist, so call this once the folder is known to
    // be there. Hidden files are listed too, which lets a leftover .keep show up.
    for (const auto& item : std::filesystem::recursive_directory_iterator(root))
        if (item.is_regular_file())
            files.push_back(std::filesystem::relative(item.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The stub server is shared by the whole suite and PromoManager is a singleton, so SetUp has to
// clear what the previous test left in both. The documents folder belongs to the fixture and
// starts fresh.
class PromotionListTest : public PromoTest {
protected:
    static void SetUpTestSuite() { server_ = new HttpTestServer("services_stub.py"); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        // A failed assertion here leaves SetUp and skips the test body, but TearDown still runs.
        // That is why savedMode and server_ have initial values.
        ASSERT_TRUE(server_->running());
        PromoTest::SetUp();
        app.setDocumentsRoot(docs.path());
        Application::setInstance(&app);
        ScreenServices::setInstance(&services);
        savedMode = HostReachability::mode();
        HostReachability::setMode(HostReachability::Mode::Wifi);
        CocoaDownloadManager::setInstance(new CocoaDownloadManager());
        ::setenv("ZEMBLE_ORIN_SERVER_URL", server_->url("").c_str(), 1);
        // Entries, locks and the saved text would otherwise carry over from the test before, since
        // the manager outlives the fixture.
        PromoManager::instance().resetForTesting();
        server_->post("/control", R"({"server":{"get_promo":{}},"missing":[]})");
    }
    void TearDown() override
    {
        // The download manager goes first, then the main thread is pumped briefly so that work
        // already queued runs while the fixture's objects still exist. The application pointer is
        // cleared last, before the app member is destroyed.
        CocoaDownloadManager::setInstance(nullptr);
        pumpMainThreadFor(std::chrono::milliseconds(5));
        PromoTest::TearDown();
        HostReachability::setMode(savedMode);
        Application::setInstance(nullptr);
    }

    // The stub answers the next requests with this status and body.
    void serve(const std::string& body, int status = 200)
    {
        std::ostringstream control;
        // The body travels as a JSON string inside the control message, so even a broken reply can
        // be sent: serve("<html>") posts {"server":{"get_promo":{"status":200,"body":"<html>"}}}.
        control << R"({"server":{"get_promo":{"status":)" << status << R"(,"body":)" << quoted(body) << "}}}";
        server_->post("/control", control.str());
    }
    static std::string quoted(const std::string& text)
    {
        // Lets the JSON writer do the escaping, then cuts the value out of a one-member object.
        // For the text ab the whole is {"v":"ab"}: the colon is at 4, the last brace at 9, and the
        // 4 characters from 5 are "ab" with its quotes. Colons and braces inside the text do no
        // harm, because the first colon and the last brace belong to the wrapper.
        Json json("{}");
        json.add("v", JSON_STRING).setString(text);
        const std::string whole = json.root().toString("");
        return whole.substr(whole.find(':') + 1, whole.rfind('}') - whole.find(':') - 1);
    }
    // Asks for the list and waits for the answer.
    void fetch()
    {
        PromoManager& manager = PromoManager::instance();
        // The count is taken before the request, so the wait ends with this answer and not an
        // earlier one. A rejected or deferred reply must raise it as well, since the tests fetch
        // those the same way. The assertion leaves just this helper, not the calling test.
        const size_t before = manager.getAnswerCount();
        manager.refresh();
        ASSERT_TRUE(pumpMainThreadUntil([&] { return manager.getAnswerCount() > before; }));
    }
    std::vector<std::string> promoQueries() const
    {
        // The log holds one JSON object per line. Queries keep the log's order, so back() is the
        // latest request.
        std::vector<std::string> out;
        std::istringstream lines(server_->get("/log/server"));
        std::string line;
        while (std::getline(lines, line)) {
            Json entry(line);
            if (entry.get("command").asString() == "get_promo")
                out.push_back(entry.get("query").asString());
        }
        return out;
    }
    std::string settings() const { return TempDir::read(docs.file(PromoManager::kSettingsFile)); }
    std::string twoFiles(int version) const
    {
        // One entry, id 12, with two files of the same version. The version becomes a folder name,
        // as in promo_resources/12/3/a.png, so a new number moves both files.
        const std::string folder = server_->url("/files/");
        return list({entry(12, "main_menu", 1, 1,
                           fileItem("main_menu_promo_image", "a.png", version, folder) + "," +
                               fileItem("x", "b.png", version, folder))});
    }
    bool arrived(const std::vector<std::string>& paths)
    {
        // Downloads finish some time after the list is applied, so this pumps until the paths all
        // exist together. It looks at existence alone; contents are compared separately.
        return pumpMainThreadUntil([&] {
            for (const std::string& path : paths)
                if (!exists(docs.file(path)))
                    return false;
            return true;
        });
    }

    static inline HttpTestServer* server_ = nullptr;
    Application app;
    HostReachability::Mode savedMode = HostReachability::Mode::Auto;
};

} // namespace

TEST_F(PromotionListTest, RequestFilesAndNewVersions)
{
    // The file contents are set before the list is served, because downloads start once the reply
    // is applied. The test relies on the stub keeping them through the later control message from
    // serve.
    server_->post("/control", R"({"files":{"a.png":"AAA","b.png":"BBBB"}})");
    const std::string first = twoFiles(3);
    serve(first);
    fetch();
    const std::vector<std::string> queries = promoQueries();
    ASSERT_FALSE(queries.empty());
    // The space in the region is sent as %20 and the scale factor with seven decimals; the whole
    // string is compared, so parameter order counts too.
    EXPECT_EQ(queries.back(), "?cmd=get_promo&" + Networking::commonQuery() +
                                  "&locale=EN&region=North%20Reach&screen_scale_factor=1.0000000"
                                  "&screen_resolution=640x1136");
    EXPECT_EQ(queries.back().find("sig="), std::string::npos);
    ASSERT_TRUE(arrived({"promo_resources/12/3/a.png", "promo_resources/12/3/b.png"}));
    EXPECT_EQ(TempDir::read(docs.file("promo_resources/12/3/a.png")), "AAA");
    EXPECT_EQ(settings(), first);
    ASSERT_EQ(PromoManager::instance().getEntries("main_menu").size(), 1u);
    // An empty place name is not matched against the entry's main_menu, so it still finds the
    // entry, while another place's name finds none.
    EXPECT_EQ(PromoManager::instance().getEntries("").size(), 1u);
    EXPECT_TRUE(PromoManager::instance().getEntries("artefact").empty());

    // Version 4: the old folder goes with its files (a hidden one too), the new ones come.
    docs.write("promo_resources/12/3/.keep", "");
    serve(twoFiles(4));
    fetch();
    ASSERT_TRUE(arrived({"promo_resources/12/4/a.png", "promo_resources/12/4/b.png"}));
    // There is no wait here: once the version 4 files have arrived, the version 3 folder must
    // already be gone.
    EXPECT_FALSE(exists(docs.file("promo_resources/12/3")));
    EXPECT_EQ(filesBelow(docs.file("promo_resources")), (std::vector<std::string>{"12/4/a.png", "12/4/b.png"}));
}

TEST_F(PromotionListTest, BadRepliesAndUnsafeNamesChangeNothing)
{
    const std::string good = twoFiles(3);
    serve(good);
    fetch();
    ASSERT_EQ(settings(), good);
    // A server error carrying a well-formed list, a 200 that is not JSON, and a 200 with valid
    // JSON but no promo list. Status and content are thus checked separately.
    const struct {
        int status;
        const char* body;
    } bad[] = {{500, R"({"promo":[]})"}, {200, "<html>"}, {200, R"({"x":1})"}};
    for (const auto& reply : bad) {
        serve(reply.body, reply.status);
        fetch();
        EXPECT_EQ(settings(), good) << reply.body;
        EXPECT_EQ(PromoManager::instance().getEntries("").size(), 1u) << reply.body;
    }
    // An empty 200 applies the saved list again.
    serve("");
    fetch();
    EXPECT_EQ(PromoManager::instance().getJsonText(), good);

    // Unsafe file names are dropped: nothing is written outside the promotion folder.
    const std::string folder = server_->url("/files/");
    // Four names in one entry: a path climbing out of the folder, one with a subfolder, one
    // starting with a dot, and a plain one. A bad name costs its own file, not the entry, so
    // ok.png must still arrive.
    serve(list({entry(7, "main_menu", 1, 1,
                      fileItem("a", "../../config.txt", 1, folder) + "," + fileItem("b", "a/b.png", 1, folder) +
                          "," + fileItem("c", ".x", 1, folder) + "," + fileItem("d", "ok.png", 1, folder))}));
    server_->post("/control", R"({"files":{"ok.png":"OK"}})");
    fetch();
    ASSERT_TRUE(arrived({"promo_resources/7/1/ok.png"}));
    const PromoEntry* entry7 = PromoManager::instance().getEntries("main_menu").at(0);
    ASSERT_EQ(entry7->getFiles().size(), 1u);
    EXPECT_EQ(entry7->getFiles()[0]->getFilename(), "ok.png");
    // The full-screen slot, when an earlier test made it, keeps its playlist.
    for (const std::string& file : filesBelow(docs.path()))
        EXPECT_TRUE(file.rfind("promo_resources/", 0) == 0 || file == PromoManager::kSettingsFile ||
                    file == FullscreenPromoOperator::kPlaylistFile || file.rfind("download_manager", 0) == 0)
            << file;
}

TEST_F(PromotionListTest, LocksDeferTheNewestList)
{
    PromoManager& manager = PromoManager::instance();
    // An unlock without a lock must leave the count at zero; a negative count would swallow the
    // next lock.
    manager.unlock();
    EXPECT_EQ(manager.getHolds(), 0);
    const std::string first = list({entry(1, "main_menu", 1, 1, "")});
    manager.applyJson(first, false);
    // Two locks need two unlocks. List 2 and then list 3 arrive in between, and the entry with id
    // 1 stays in use until the count returns to zero. Then 3 is applied directly, so a later
    // deferred list replaces an earlier one.
    manager.lock();
    manager.lock();
    const std::string second = list({entry(2, "main_menu", 1, 1, "")});
    const std::string third = list({entry(3, "main_menu", 1, 1, "")});
    serve(second);
    fetch();
    serve(third);
    fetch();
    EXPECT_TRUE(manager.hasDeferred());
    EXPECT_EQ(manager.getEntries("").at(0)->getId(), 1);
    manager.unlock();
    EXPECT_EQ(manager.getEntries("").at(0)->getId(), 1) << "one lock still held";
    manager.unlock();
    EXPECT_EQ(manager.getEntries("").at(0)->getId(), 3);
    EXPECT_EQ(settings(), third);
    EXPECT_FALSE(manager.hasDeferred());
}

TEST_F(PromotionListTest, StatisticsEncodeTheLinkOnlyAndGoStraightToTheQueue)
{
    // The target fields contain spaces on purpose: they come out unchanged, while the link's
    // colon, slashes and space are percent-encoded.
    PromoLinkTarget target{"i os", "st", "full", "g 1"};
    PromoManager::instance().sendStat("promo_2_0_main_menu_promo_click", "https://p.example/a b", &target);
    PromoManager::instance().sendStat("promo_2_0_main_menu_promo_showed", "", nullptr);
    ASSERT_EQ(stats.lines.size(), 2u);
    EXPECT_EQ(stats.lines[0], "promo_2_0_main_menu_promo_click link=https%3A%2F%2Fp.example%2Fa%20b"
                              "&promo_target_platform=i os&promo_target_store=st&promo_target_gameType=full"
                              "&promo_target_gameID=g 1");
    // With an empty link and no target the line is the event name and its separating space,
    // without a link= part.
    EXPECT_EQ(stats.lines[1], "promo_2_0_main_menu_promo_showed ");
    // Not through the bus, whose listener would encode the text once more.
    EXPECT_TRUE(busStats.lines.empty());
}
