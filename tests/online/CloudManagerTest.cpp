// The cloud flow over a recorded sender: download answers, conditional
// uploads, and restores that either replace the saves whole or touch nothing.
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/SecretKey.h"
#include "online/CloudEntity.h"
#include "online/CloudManager.h"
#include "online/CloudSaveDialog.h"
#include "resources/MemoryZip.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "social/SocialHandler.h"
#include "support/ConfigCipher.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The Facebook sign-in as the test sets it.
struct FacebookState {
    // The fields are static because the fake is registered by class and the test never holds the
    // instance that gets made.
    static inline bool connected = false;
    static inline std::string id;
};

class FakeFacebook : public SocialHandler {
public:
    bool isConnected() override { return FacebookState::connected; }
    // This name becomes the row key of the entity, as the path expected in DownloadAnswers shows.
    std::string userName() override { return FacebookState::id; }
};

// Stands in for the application around the manager: it records boxes, dialogs, packed names,
// unpacked archives and resets instead of carrying them out, and places documents in the test's
// temporary folder.
class CloudServices : public NullScreenServices {
public:
    explicit CloudServices(const TempDir& docs) : docs_(docs) {}
    // The getter is const but hands out a writable config, so the cast gives the manager the same
    // object the tests fill through the config member.
    Config* getConfig() const override { return const_cast<Config*>(&config); }
    std::string getDocumentsPath(const std::string& relative) const override { return docs_.file(relative); }
    JMessageBox* showMessageBoxOfType(const std::string&, DialogDelegate*, uint64_t tag, const std::string& text,
                                      const std::string&, const std::string&) override
    {
        // The tag is kept in front of the text, so a line such as "3
        // MESSAGEBOX_CLOUD_DOWNLOAD_ERROR" checks both at once.
        boxes.push_back(std::to_string(tag) + " " + text);
        return nullptr;
    }
    void queueDialog(Dialog*, DialogDelegate*, uint64_t tag) override { dialogs.push_back(tag); }
    std::string packSaveFiles(const std::vector<std::string>& names, bool) override
    {
        packed = names;
        // The tests look at the chosen names, not at the packed bytes. An empty archive is enough
        // for an upload to go out, since it still encodes to some text.
        return std::string();
    }
    bool unpackSaveArchive(const std::string& archive) override
    {
        unpacked.push_back(archive);
        // Reporting success lets the manager go on to its reset and success box; the archive it
        // would have unpacked is checked afterwards.
        return true;
    }
    void resetToMainMenu() override { ++resets; }

    Config config;
    std::vector<std::string> boxes;
    std::vector<uint64_t> dialogs;
    std::vector<std::string> packed;
    std::vector<std::string> unpacked;
    int resets = 0;

private:
    // Held by reference, so the folder must outlive this object; the fixture declares docs_ before
    // services_ for that reason.
    const TempDir& docs_;
};

// Statistics and the replace event as "NAME PARAMETER" lines.
class StatRecorder : public EventListener {
public:
    StatRecorder()
    {
        subscribe(kEventCommonSendStatCstring);
        subscribe(kEventSaveReplaced);
    }
    bool onEvent(const Event& event) override
    {
        // The replace event is recorded under a fixed line of its own, so its place among the
        // statistics can be checked.
        if (event.name == kEventSaveReplaced) {
            lines.push_back("event_save_replaced");
            return false;
        }
        const char* name = event.sender.text();
        const char* parameter = event.data.text();
        // Either text may be null. A missing parameter also drops the space, so the line is then
        // just the name and compares equal without a trailing blank.
        lines.push_back(std::string(name != nullptr ? name : "") + (parameter != nullptr ? " " : "") +
                        (parameter != nullptr ? parameter : ""));
        return false;
    }
    bool saw(const std::string& line) const
    {
        for (const std::string& seen : lines)
            if (seen == line)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

std::string cloudZipOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    MemoryZip zip;
    for (const auto& [name, bytes] : entries)
        zip.addFile(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    // The flush completes the archive, so it has to come before the buffer is taken.
    zip.flush();
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = zip.takeBuffer(&count);
    return std::string(reinterpret_cast<const char*>(bytes.get()), count);
}

// An archive's entries, names and bytes: archives written a moment apart
// differ in their entries' times.
std::vector<std::pair<std::string, std::string>> cloudZipEntries(const std::string& archive)
{
    std::vector<std::pair<std::string, std::string>> entries;
    MemoryZip zip(archive.data(), archive.size());
    std::string name;
    size_t count = 0;
    // The buffer is freed on each turn, so its bytes are copied into the result first, with count
    // as the length since an entry may hold zeros. The loop ends when no buffer comes back.
    while (std::unique_ptr<unsigned char[]> bytes = zip.readNextFile(&count, &name))
        entries.emplace_back(name, std::string(reinterpret_cast<const char*>(bytes.get()), count));
    return entries;
}

// The etag goes into an attribute as it stands, so callers pass its quotes already written as
// entities.
std::string entity(const std::string& properties, const std::string& etag = "W/&quot;t1&quot;")
{
    return "<entry m:etag=\"" + etag + "\"><content><m:properties>" + properties + "</m:properties></content></entry>";
}

// Gives each test a manager whose requests are recorded and never sent, with Facebook signed in
// and a complete configuration. Table-driven tests also call TearDown and SetUp themselves to
// start each case afresh, so SetUp must reset whatever the longer-lived members have recorded.
class CloudManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = new NullDevice;
        device_->gameId = "ZembleOrin";
        device_->version = "2.0";
        Device::setInstance(device_);
        ScreenServices::setInstance(&services_);
        // The host of the recorded requests comes from this address; nothing connects to it
        // because the sender is replaced below.
        setenv("ZEMBLE_ORIN_SERVER_URL", "http://127.0.0.1:9", 1);
        IM_FACTORY_REGISTER("facebook", FakeFacebook);
        FacebookState::connected = true;
        FacebookState::id = "100200300";
        services_.config.setString("social_net_cloud_enabled", "1");
        services_.config.setString("social_net_cloud_account", "zo");
        // The signature is stored enciphered and must begin with a question mark, as it is
        // appended to the request path as the query.
        services_.config.setString("social_net_cloud_sas_ZembleOrinFacebookSaves",
                                   encipherConfigValue("?sig=abc", SecretKey::value()));
        services_.boxes.clear();
        services_.dialogs.clear();
        services_.packed.clear();
        services_.unpacked.clear();
        services_.resets = 0;
        requests_.clear();
        stats_.lines.clear();
        // The manager is made after the device, services, sign-in and configuration are in place,
        // so it can't meet a half-prepared world.
        manager_ = std::make_unique<CloudManager>();
        // Requests are copied into the list and get no answer by themselves; a test plays the
        // server by calling answer.
        manager_->setSender([this](const CloudManager::Request& request) { requests_.push_back(request); });
    }

    void TearDown() override
    {
        // The manager goes first, while the device and services it was made with are still
        // installed.
        manager_.reset();
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
        unsetenv("ZEMBLE_ORIN_SERVER_URL");
        FacebookState::connected = false;
    }

    // Hands a finished response straight to the manager's handler. It isn't tied to a recorded
    // request, so the test must call it at the point where the manager expects an answer.
    void answer(int status, const std::string& body)
    {
        ofxHttpResponse response;
        response.status = status;
        response.responseBody = body;
        manager_->getHandler().newResponse(response);
    }
    // The button, then the download's answer.
    void download(int status, const std::string& body)
    {
        manager_->onCloudButton(0);
        answer(status, body);
    }

    NullDevice* device_ = nullptr;
    // The order of these members matters: services_ refers to docs_, and manager_ comes last so
    // that it is destroyed before the request list its sender writes to.
    TempDir docs_;
    CloudServices services_{docs_};
    StatRecorder stats_;
    std::vector<CloudManager::Request> requests_;
    std::unique_ptr<CloudManager> manager_;
};

const std::string kGoodSave = "<d:progress>12</d:progress><d:quests>3</d:quests><d:puzzles>1</d:puzzles>"
                              "<d:save>UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==</d:save>";

} // namespace

TEST_F(CloudManagerTest, DownloadAnswers)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool error; // the request failed without an answer
        std::vector<std::string> stats;
        std::vector<std::string> boxes;
        bool dialog;
        // Expected main game and quest counts after the answer; -1 stands for a count that isn't
        // known.
        int cloudMain, cloudQuests;
    };
    // A 404 means there is no copy yet, so the counts become zero and the dialog opens. An entry
    // without a save ends the same way but is also recorded as a parsing error. Zero progress
    // together with a save brings the error box instead. A 500 with an empty body is recorded
    // without box or dialog, and a lost connection is recorded with the box.
    const Case cases[] = {
        {"no entity yet", 404, "", false, {"STAT_CLOUD_UPLOAD_AUTO initial_upload"}, {}, true, 0, 0},
        {"entity", 200, entity(kGoodSave), false, {"STAT_CLOUD_DOWNLOAD_SUCCESS 200"}, {}, true, 12, 3},
        {"no save", 200, entity("<d:progress>5</d:progress>"), false,
         {"STAT_CLOUD_UPLOAD_AUTO initial_upload", "STAT_CLOUD_DOWNLOAD_FAIL 200_response_parsing_error"}, {}, true,
         0, 0},
        {"zero progress", 200, entity("<d:progress>0</d:progress><d:save>QQ==</d:save>"), false,
         {"STAT_CLOUD_DOWNLOAD_FAIL 200_response_parsing_error"}, {"3 MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}, false, 0, -1},
        {"no quests", 200, entity("<d:progress>7</d:progress><d:save>UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==</d:save>"),
         false, {"STAT_CLOUD_DOWNLOAD_SUCCESS 200"}, {}, true, 7, -1},
        {"empty body", 500, "", false, {"STAT_CLOUD_DOWNLOAD_FAIL 500_empty_response_body"}, {}, false, -1, -1},
        {"lost connection", 400, "", true, {"STAT_CLOUD_DOWNLOAD_FAIL 400"}, {"3 MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"},
         false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first takes that state down and
        // then builds its own.
        TearDown();
        SetUp();
        manager_->onCloudButton(0);
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].method, ofxHttpUtils::kGet);
        EXPECT_EQ(requests_[0].host, "127.0.0.1:9");
        EXPECT_EQ(requests_[0].path,
                  "/tables/ZembleOrinFacebookSaves(PartitionKey='0',RowKey='100200300')?sig=abc");
        // Drops what the button press itself recorded, so that c.stats lists just the lines caused
        // by the answer.
        stats_.lines.clear();
        // A failed request reaches the handler through newError, not newResponse, even though it
        // carries a status too.
        if (c.error) {
            ofxHttpResponse response;
            response.status = c.status;
            manager_->getHandler().newError(response);
        } else {
            answer(c.status, c.body);
        }
        EXPECT_EQ(stats_.lines, c.stats);
        EXPECT_EQ(services_.boxes, c.boxes);
        EXPECT_EQ(services_.dialogs.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(manager_->getLastCloudCounts().getMainGame(), c.cloudMain);
        EXPECT_EQ(manager_->getLastCloudCounts().getQuests(), c.cloudQuests);
    }
    // The archive of a good answer is kept.
    fs::remove(docs_.file(CloudManager::kDownloadedArchive));
    // The documents folder outlasts SetUp. With the archive of the earlier cases removed, the file
    // found below must come from this download.
    TearDown();
    SetUp();
    download(200, entity(kGoodSave));
    EXPECT_TRUE(fs::exists(docs_.file(CloudManager::kDownloadedArchive)));
    // Main game progress of 12 in the cloud selects the layout for an existing server copy.
    EXPECT_EQ(manager_->getDialog()->getXmlFile(), "message_box/message_box_cloud_sync_server.xml");
}

TEST_F(CloudManagerTest, UploadsNeverReplaceACopyThisRunHasNotRead)
{
    // Without a download nothing is uploaded: the upload asks for one first.
    manager_->upload({"a.xml"});
    // The manager knows nothing of the cloud yet, so the upload call leads to a GET and no save is
    // sent.
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].method, ofxHttpUtils::kGet);

    // No copy yet: an insert, refused when another device made one meanwhile.
    requests_.clear();
    // The 404 tells the manager that no copy exists, which is what permits an insert.
    answer(404, "");
    manager_->upload({"a.xml", "b.json", "statistics.xml", "config.txt"});
    ASSERT_EQ(requests_.size(), 1u);
    // An insert posts to the table itself, without keys in the path and without If-Match. The
    // service refuses to insert an entity whose keys exist, so a copy made meanwhile isn't
    // overwritten.
    EXPECT_EQ(requests_[0].method, ofxHttpUtils::kPost);
    EXPECT_EQ(requests_[0].path, "/tables/ZembleOrinFacebookSaves?sig=abc");
    EXPECT_EQ(requests_[0].headers.count("If-Match"), 0u);
    // The statistics and the text file were offered too but stay on this device.
    EXPECT_EQ(services_.packed, (std::vector<std::string>{"a.xml", "b.json"}));
    // The entry's id names the table service of the configured account, while the request itself
    // goes to the configured server.
    EXPECT_NE(requests_[0].body.find("<id>http://zo.table.cloud.example/ZembleOrinFacebookSaves(PartitionKey='0',"
                                     "RowKey='100200300')</id>"),
              std::string::npos);

    // A stored copy: an update of exactly the copy read.
    requests_.clear();
    services_.boxes.clear();
    services_.dialogs.clear();
    // No user closes the dialog here, so the handler's mark for a shown box is cleared by hand
    // before the next round.
    manager_->getHandler().setBoxShown(false);
    manager_->startDownload();
    answer(200, entity(kGoodSave, "W/&quot;t7&quot;"));
    requests_.clear();
    manager_->upload({"a.xml"});
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].method, ofxHttpUtils::kPut);
    // The etag of the copy just read goes back unescaped. The service carries out the PUT only
    // while the stored entity still has this etag.
    EXPECT_EQ(requests_[0].headers.at("If-Match"), "W/\"t7\"");

    // Changed since: no error box, a fresh download, and the dialog again.
    requests_.clear();
    stats_.lines.clear();
    services_.dialogs.clear();
    manager_->getHandler().setBoxShown(false);
    // 412 says that the precondition failed: the stored copy is no longer the one with etag t7.
    answer(412, "");
    EXPECT_TRUE(stats_.saw("STAT_CLOUD_UPLOAD_FAIL 412"));
    EXPECT_TRUE(services_.boxes.empty());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].method, ofxHttpUtils::kGet);
    // The new copy has its own etag and progress of 20, so the checks below can tell it from the
    // earlier one with 12.
    answer(200, entity("<d:progress>20</d:progress><d:save>UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==</d:save>",
                       "W/&quot;t8&quot;"));
    EXPECT_EQ(services_.dialogs.size(), 1u);
    EXPECT_EQ(manager_->getLastCloudCounts().getMainGame(), 20);
}

TEST_F(CloudManagerTest, RestoresWholeOrNotAtAll)
{
    const std::string good = cloudZipOf({{"a.xml", "<a/>"}});
    std::string crc = cloudZipOf({{"a.xml", "<a/>"}, {"b.xml", "<bbbbbbbb/>"}});
    // One byte of the second entry is changed after its checksum was computed. If the content was
    // stored as plain text the byte is found there, otherwise the middle of the archive is hit.
    // The first entry stays whole, so a restore that unpacked as it went would show.
    crc[crc.find("<bbbbbbbb/>") == std::string::npos ? crc.size() / 2 : crc.find("<bbbbbbbb/>")] ^= 0x55;
    struct Case {
        const char* name;
        std::string archive;
    };
    const Case hostile[] = {
        {"parent folder", cloudZipOf({{"a.xml", "<a/>"}}) /* replaced below */},
        {"text file", cloudZipOf({{"a.xml", "<a/>"}, {"config.txt", "options_pin_code 1"}})},
        {"damaged entry", crc},
        {"no zip", "not a zip at all"},
        {"missing", ""},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (std::string(c.name) == "parent folder")
            docs_.write(CloudManager::kDownloadedArchive, std::string("PK\x03\x04../evil.xml"));
        else if (!c.archive.empty())
            docs_.write(CloudManager::kDownloadedArchive, c.archive);
        manager_->applyDownloadedSave();
        // A refused archive must never reach the unpacking or the reset; the player gets one error
        // box and the statistic names the local replace, not the download.
        EXPECT_TRUE(services_.unpacked.empty());
        EXPECT_EQ(services_.resets, 0);
        EXPECT_EQ(services_.boxes, std::vector<std::string>{"3 MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"});
        EXPECT_TRUE(stats_.saw("STAT_CLOUD_DOWNLOAD_FAIL local_replace_failed"));
        EXPECT_FALSE(stats_.saw("STAT_CLOUD_REPLACE_SUCCESS local_replace_success"));
    }

    TearDown();
    SetUp();
    docs_.write(CloudManager::kDownloadedArchive, cloudZipOf({{"a.xml", "<a/>"}, {"statistics.xml", "<theirs/>"}}));
    manager_->applyDownloadedSave();
    // Exactly one archive is handed on, and it is the filtered one, not the file as it was
    // downloaded.
    ASSERT_EQ(services_.unpacked.size(), 1u);
    EXPECT_EQ(cloudZipEntries(services_.unpacked[0]), cloudZipEntries(good))
        << "the other device's statistics stay behind";
    EXPECT_EQ(services_.resets, 1);
    EXPECT_EQ(services_.boxes, std::vector<std::string>{"5 MESSAGEBOX_CLOUD_REPLACE_SUCCESS"});
    EXPECT_TRUE(stats_.saw("STAT_CLOUD_REPLACE_SUCCESS local_replace_success"));
    // The event is sent after the success statistic, so its listeners run when the replace is
    // done.
    EXPECT_EQ(stats_.lines.back(), "event_save_replaced");
}

TEST_F(CloudManagerTest, UnfitKeysAndSignaturesSendNothing)
{
    // The sign-in is read at the time of use, so changing it after SetUp takes effect. A quote in
    // the id would end the row key early, and such an id makes the cloud count as not ready.
    FacebookState::id = "1' or '1";
    EXPECT_FALSE(manager_->isCloudReady());
    manager_->onCloudButton(0);
    EXPECT_TRUE(requests_.empty());

    FacebookState::id = "100200300";
    // Here the signature lacks its leading question mark. Unlike the unfit id, this brings the
    // download error box.
    services_.config.setString("social_net_cloud_sas_ZembleOrinFacebookSaves",
                               encipherConfigValue("sig=abc", SecretKey::value()));
    manager_->onCloudButton(0);
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(services_.boxes, std::vector<std::string>{"3 MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"});

    // With the sign-in fit again but no server address, the button must end in the same box. The
    // signature is still the unfit one from above.
    unsetenv("ZEMBLE_ORIN_SERVER_URL");
    services_.boxes.clear();
    // The box of the previous press was never closed; clearing the mark lets the next one be shown
    // and recorded.
    manager_->getHandler().setBoxShown(false);
    manager_->onCloudButton(0);
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(services_.boxes, std::vector<std::string>{"3 MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"});
}
