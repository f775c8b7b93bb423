// The cloud save between two devices: two documents folders play two devices
// against one services stub (server, sign-in, Graph and table service), the
// browser a fake desktop tool. Device A signs in from the cloud dialog and
// uploads; device B, with less progress, sees both counts and restores A's
// copy; then another device stores a copy between B's download and B's upload,
// and B's upload is refused instead of replacing it. Also a stalled table
// service and a quit while a request runs.
#include "CloudServicesStub.h"
#include "ProgramSupport.h"
#include "core/Base64.h"
#include "core/Json.h"
#include "online/CloudEntity.h"
#include "platform/host/PngImage.h"
#include "resources/MemoryZip.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kUserId = CloudServicesStub::kUserId;
const char* const kAspect = "1024x768";

Point cloudLayoutCentre(const std::string& file, const std::string& name)
{
    return layoutCentre(kAspect, file, name);
}

// The leading number of a progress label's main-game text in a dump; -1
// when the line or the number is missing.
int mainGameCount(const std::string& dump, const std::string& label)
{
    const std::string text = dumpText(childWidgetLine(dump, label, "main_game"));
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) ? std::atoi(text.c_str()) : -1;
}

// The ".xml" and ".json" files of a documents folder by name, with their bytes.
std::map<std::string, std::string> cloudSaveFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".xml" || ext == ".json") && name.size() > ext.size())
            files[name] = TempDir::read(entry.path().string());
    }
    return files;
}

// A save without the marks the game model works out again whenever it loads a
// package ("HasPair", "Final", "Unlocked", the "new" flag): a restored save
// is rewritten with them at the reload that follows the restore.
std::string withoutLoadMarks(const std::string& text)
{
    std::string out;
    for (const std::string& line : lines(text))
        if (line.find("<HasPair>") == std::string::npos && line.find("<Final>") == std::string::npos &&
            line.find("<Unlocked ") == std::string::npos && line.find("<Property key=\"new\">") == std::string::npos)
            out += line + "\n";
    return out;
}

// The Base64-decoded archive a stored entity carries.
std::string entityArchiveBytes(const std::string& entityBody)
{
    std::string bytes;
    base64DecodeToString(CloudEntity::parseReply(entityBody).saveText, bytes);
    return bytes;
}

// The archive a stored entity carries, entry by entry.
std::map<std::string, std::string> entityArchive(const std::string& entityBody)
{
    const std::string bytes = entityArchiveBytes(entityBody);
    std::map<std::string, std::string> entries;
    MemoryZip zip(bytes.data(), bytes.size());
    for (;;) {
        size_t count = 0;
        std::string name;
        std::unique_ptr<unsigned char[]> data = zip.readNextFile(&count, &name);
        if (!data)
            break;
        entries[name] = std::string(reinterpret_cast<const char*>(data.get()), count);
    }
    EXPECT_EQ(entries.size(), zip.entryCount());
    return entries;
}

class CloudProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services_ = std::make_unique<CloudServicesStub>(dir_);
        ASSERT_TRUE(services_->running());
        server_ = &services_->server();
        env_ = "TZ=UTC " + services_->env();
    }

    // A device's documents folder: the bonus boxes off, the cloud on with its
    // account and the player table's signature.
    std::string device(const std::string& name)
    {
        const std::string d = dir_.file(name);
        fs::create_directories(d);
        dir_.write(name + "/config.txt", CloudServicesStub::cloudSettings());
        quietBonuses(d);
        return d;
    }

    // The Graph "me" answers the player's numeric id, to both devices.
    void graphAnswersTheUserId() { services_->answerTheUserId(8); }

    // Runs the script for the documents folder in the background until the
    // file `marker` exists and `more` holds; the program is then ended.
    bool play(const std::string& d, const std::string& script, const std::string& marker,
              const std::function<bool()>& more = [] { return true; })
    {
        dir_.write("s.txt", script + "wait 100000\n");
        const pid_t program = startProgram(dir_, "--headless --profile tablet --fixed-step 50 --documents " + d +
                                                     " --trace " + d + "/t.txt --script " + dir_.file("s.txt"),
                                           env_);
        if (program <= 0)
            return false;
        const bool done = waitFor(
            [&] {
                int status = 0;
                if (::waitpid(program, &status, WNOHANG) == program) {
                    exited_ = true;
                    return true;
                }
                return fs::exists(marker) && more();
            },
            240);
        if (!exited_)
            killProgram(program);
        const bool ok = done && !exited_;
        exited_ = false;
        return ok;
    }

    // The main menu, then its cloud button.
    static std::string toTheCloudButton()
    {
        return "wait 12\ncmd - intro_showed\ncmd - layout MainMenu\nwait 20\ntap " +
               at(cloudLayoutCentre("main_menu.xml", "cloud")) + "\nwait 20\n";
    }
    static std::string tapIn(const std::string& layout, const std::string& button)
    {
        return "tap " + at(cloudLayoutCentre("message_box/" + layout + ".xml", button)) + "\nwait 15\n";
    }
    // Until the transfer the last tap began has ended and its answer is up.
    static std::string untilTheAnswer() { return "wait until cloud 120\nwait 20\n"; }

    std::string log() const { return server_->get("/log/server"); }
    // The sign-in is kept in the device's configuration (for its next run).
    static bool signedIn(const std::string& d)
    {
        return !configValue(TempDir::read(d + "/config.txt"), "social_net_FaceBookToken").empty();
    }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }

    TempDir dir_;
    std::unique_ptr<CloudServicesStub> services_;
    HttpTestServer* server_ = nullptr;
    std::string env_;
    bool exited_ = false;
};

} // namespace

TEST_F(CloudProgramTest, UploadOnOneDeviceRestoreOnTheOtherAndAConflictRefused)
{
    const Point yes = cloudLayoutCentre("message_box/message_box.xml", "left");
    graphAnswersTheUserId();

    // Device A: more discoveries; signs in from the dialog, finds no cloud copy,
    // uploads.
    const std::string da = device("DA");
    const std::string reactA = "react main_game_1 Earth Fire\nreact main_game_1 Water Water\n"
                               "react main_game_1 Fire Air\n";
    ASSERT_TRUE(play(da,
                     "wait 12\n" + reactA + toTheCloudButton() + tapIn("message_box_cloud_sync_no_facebook",
                                                                      "facebook_button") +
                         "wait until social 120\nwait 5\n" + untilTheAnswer() + "dump " + da + "/a.txt\n" +
                         tapIn("message_box_cloud_sync_no_server", "upload_button") + untilTheAnswer() + "dump " +
                         da + "/b.txt\n",
                     da + "/b.txt", [&] { return signedIn(da); }))
        << TempDir::read(dir_.file("stderr.txt")) << TempDir::read(da + "/t.txt");

    const std::string a = TempDir::read(da + "/a.txt");
    // The first-time dialog: the cloud's counts, nothing to download.
    EXPECT_NE(childWidgetLine(a, "cloud_save_dialog", "download_button_gray"), "") << a;
    EXPECT_EQ(mainGameCount(a, "cloud_progress"), 0) << a;
    const std::string b = TempDir::read(da + "/b.txt");
    EXPECT_NE(b.find(R"(text="Your progress is saved in the cloud.")"), std::string::npos) << b;

    Json stored(server_->get("/control/entity"));
    ASSERT_EQ(stored.get("row").asString(), kUserId) << server_->get("/control/entity");
    std::vector<std::string> requests;
    for (int i = 0; i < stored.get("requests").childCount(); ++i) {
        const JsonNode request = stored.get("requests").at(i);
        requests.push_back(request.get("method").asString() + " " + std::to_string(request.get("status").asInt()));
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"GET 404", "POST 201"}));
    // The entity carries exactly A's saves, without the files of A alone.
    const std::map<std::string, std::string> archive = entityArchive(stored.get("body").asString());
    std::map<std::string, std::string> expected = cloudSaveFiles(da);
    for (auto it = expected.begin(); it != expected.end();)
        it = CloudEntity::isDeviceLocal(it->first) ? expected.erase(it) : std::next(it);
    std::set<std::string> archived, wanted;
    for (const auto& [name, bytes] : archive)
        archived.insert(name);
    for (const auto& [name, bytes] : expected)
        wanted.insert(name);
    EXPECT_EQ(archived, wanted);
    EXPECT_EQ(archive.count("statistics.xml"), 0u);
    ASSERT_EQ(archive.count("main_game_1_save.xml"), 1u);
    ASSERT_EQ(expected.count("main_game_1_save.xml"), 1u);
    EXPECT_EQ(archive.at("main_game_1_save.xml"), expected.at("main_game_1_save.xml"));
    const std::map<std::string, std::string> uploadedByA = archive;
    const std::string archiveOfA = entityArchiveBytes(stored.get("body").asString());

    // Device B: fewer discoveries; the dialog shows both counts; B restores A's copy.
    graphAnswersTheUserId();
    const std::string db = device("DB");
    ASSERT_TRUE(play(db,
                     "wait 12\nreact main_game_1 Earth Fire\n" + toTheCloudButton() +
                         tapIn("message_box_cloud_sync_no_facebook", "facebook_button") +
                         "wait until social 120\nwait 5\n" + untilTheAnswer() + "dump " + db + "/c.txt\nscreenshot " +
                         db + "/conflict.png\n" + tapIn("message_box_cloud_sync_server", "download_button") + "tap " +
                         at(yes) + "\nwait 10\n" + untilTheAnswer() + "dump " + db + "/d.txt\n",
                     db + "/d.txt", [&] { return signedIn(db) && logHas("STAT_CLOUD_REPLACE_SUCCESS"); }))
        << TempDir::read(dir_.file("stderr.txt")) << TempDir::read(db + "/t.txt") << log();

    const std::string c = TempDir::read(db + "/c.txt");
    EXPECT_NE(childWidgetLine(c, "cloud_save_dialog", "download_button"), "") << c;
    const int localB = mainGameCount(c, "current_progress");
    const int cloudA = mainGameCount(c, "cloud_progress");
    EXPECT_GT(localB, 0) << c;
    EXPECT_GT(cloudA, localB) << c;
    // Both progress labels are drawn over the dialog's panel, readable against
    // the dimmed screen around it.
    PngImage shot;
    ASSERT_TRUE(shot.load(db + "/conflict.png"));
    float lx = 0, ly = 0, rx = 0, ry = 0;
    ASSERT_TRUE(dumpCentre(c, "current_progress", lx, ly) && dumpCentre(c, "cloud_progress", rx, ry)) << c;
    auto bright = [&](float x, float y) {
        const size_t px = static_cast<size_t>(x * shot.width / 1024.0f);
        const size_t py = static_cast<size_t>(y * shot.height / 768.0f);
        const unsigned char* p = &shot.rgba[(py * shot.width + px) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    };
    const int backdrop = bright(8, 8);
    for (const Point& label : {Point{lx, ly}, Point{rx, ry}}) {
        int lightest = 0;
        for (float dy = -50; dy <= 50; dy += 2)
            for (float dx = -60; dx <= 60; dx += 2)
                lightest = std::max(lightest, bright(label.x + dx, label.y + dy));
        EXPECT_GT(lightest, backdrop + 60) << label.x << "," << label.y;
    }

    // B keeps the downloaded archive as it came; its copies of the archived
    // files are A's (up to the marks the reload after the restore works out
    // again); its statistics queue, never in the archive, stays its own.
    EXPECT_EQ(TempDir::read(db + "/save_downloaded.zip"), archiveOfA);
    for (const auto& [name, bytes] : uploadedByA)
        EXPECT_EQ(withoutLoadMarks(TempDir::read(db + "/" + name)), withoutLoadMarks(bytes)) << name;
    EXPECT_TRUE(fs::exists(db + "/statistics.xml"));
    const std::string traceB = TempDir::read(db + "/t.txt");
    EXPECT_EQ(missingInOrder(traceB, {"event event_save_replaced"}), "") << traceB;
    const std::string d = TempDir::read(db + "/d.txt");
    EXPECT_NE(d.find(R"(text="Your progress was restored from the cloud.")"), std::string::npos) << d;

    // Conflict: another device uploads right after B's next download. B's
    // upload, confirmed, is refused (412); the dialog comes back with the
    // other device's counts, and the stored copy is the other device's.
    server_->post("/control", R"({"tables": {"change_after_get": true}})");
    ASSERT_TRUE(play(db,
                     toTheCloudButton() + "dump " + db + "/e.txt\n" +
                         tapIn("message_box_cloud_sync_server", "upload_button") + "tap " + at(yes) + "\nwait 10\n" +
                         untilTheAnswer() + "dump " + db + "/f.txt\n",
                     db + "/f.txt", [&] { return logHas("STAT_CLOUD_UPLOAD_FAIL"); }))
        << TempDir::read(dir_.file("stderr.txt")) << TempDir::read(db + "/t.txt") << log();
    const std::string e = TempDir::read(db + "/e.txt");
    const std::string f = TempDir::read(db + "/f.txt");
    const int before = mainGameCount(e, "cloud_progress");
    EXPECT_EQ(before, cloudA) << e;
    EXPECT_NE(childWidgetLine(f, "cloud_save_dialog", "download_button"), "") << f;
    EXPECT_EQ(mainGameCount(f, "cloud_progress"), before + 1) << f;
    EXPECT_NE(log().find("STAT_CLOUD_UPLOAD_FAIL&amount=412"), std::string::npos) << log();

    Json after(server_->get("/control/entity"));
    const int count = after.get("requests").childCount();
    ASSERT_GE(count, 3);
    const JsonNode put = after.get("requests").at(count - 2);
    EXPECT_EQ(put.get("method").asString(), "PUT");
    EXPECT_EQ(put.get("status").asInt(), 412);
    EXPECT_FALSE(put.get("if_match").asString().empty());
    const CloudEntity::Reply kept = CloudEntity::parseReply(after.get("body").asString());
    EXPECT_EQ(kept.counts.getMainGame(), before + 1);
}

// A table service that holds its answers past the client's idle bound: the
// download ends as a failed connection, the wait screen goes and the error box
// shows. A quit while the request still runs ends the program at once.
TEST_F(CloudProgramTest, AStalledServiceEndsInTheErrorBoxAndAQuitDoesNotWaitForIt)
{
    graphAnswersTheUserId();
    const std::string d = device("D");
    server_->post("/control", R"({"tables": {"delay": 200}})");
    ASSERT_TRUE(play(d,
                     toTheCloudButton() + tapIn("message_box_cloud_sync_no_facebook", "facebook_button") +
                         "wait until social 120\nwait 5\n" + untilTheAnswer() + "dump " + d + "/a.txt\n",
                     d + "/a.txt", [&] { return signedIn(d); }))
        << TempDir::read(dir_.file("stderr.txt")) << TempDir::read(d + "/t.txt");
    const std::string a = TempDir::read(d + "/a.txt");
    EXPECT_NE(a.find(R"(text="The cloud save could not be read. Try again?")"), std::string::npos)
        << a << TempDir::read(d + "/t.txt") << TempDir::read(dir_.file("stderr.txt"));
    EXPECT_EQ(widgetLine(a, "cloud_save_dialog"), "") << a;

    // Signed in already: the cloud button downloads at once; the run quits
    // while the request waits for its answer.
    dir_.write("q.txt", toTheCloudButton() + "wait 10\nquit\n");
    const auto start = std::chrono::steady_clock::now();
    ProgramRun run = runProgram(dir_, "--headless --profile tablet --fixed-step 50 --documents " + d + " --trace " +
                                          d + "/q.txt --script " + dir_.file("q.txt"),
                                env_);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.code, 0) << run.err;
    // Far below the service's 200 s: the quit does not wait for the answer.
    EXPECT_LT(seconds, 100);
    bool downloading = false;
    Json entity(server_->get("/control/entity"));
    for (int i = 0; i < entity.get("requests").childCount(); ++i)
        downloading = downloading || entity.get("requests").at(i).get("method").asString() == "GET";
    EXPECT_TRUE(downloading) << server_->get("/control/entity");
}
