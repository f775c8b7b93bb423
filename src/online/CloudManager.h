#pragma once

#include "core/EventListener.h"
#include "core/TimerListener.h"
#include "model/ProgressCounts.h"
#include "online/GetCloudSaveHandler.h"
#include "ui/DialogDelegate.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CloudSaveDialog;
class ofxHttpUtils;

// The cloud copy of the save folder: one entity per player in the table
// service, keyed by the Facebook user id. The cloud button downloads the
// entity, the dialog shows local and cloud progress, and the player uploads
// (never over a copy another device stored after this device's download) or
// restores (all or nothing, each device keeping its own state files).
class CloudManager : public DialogDelegate, public EventListener, public TimerListener {
public:
    // Box tags.
    enum Tag : uint64_t {
        kConnectErrorTag = 0,
        kUploadSuccessTag = 1,
        kUploadErrorTag = 2,
        kDownloadErrorTag = 3,
        kDialogTag = 4,
        kReplaceSuccessTag = 5,
        kUploadWarningTag = 6,
        kDownloadWarningTag = 7,
        kConnectInfoTag = 9,
    };
    // What this run's last download found.
    enum class CloudCopy { Unknown, Absent, Present };

    // One request as it leaves the manager.
    struct Request {
        int method = 0;
        std::string scheme;
        std::string host;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
        bool listened = false;
    };
    using Sender = std::function<void(const Request&)>;

    static constexpr const char* kDownloadedArchive = "save_downloaded.zip";
    // The domain of the entity ids: the account name followed by it.
    static constexpr const char* kTableDomain = ".table.cloud.example";

    CloudManager();
    ~CloudManager() override;
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    // The cloud button: mode 1 for Steam, 0 for Facebook.
    void onCloudButton(int mode);
    void startDownload();
    void startUpload();
    void startDebugUpload();
    void upload(const std::vector<std::string>& names);
    void debugUpload(const std::vector<std::string>& names);
    bool isCloudReady();

    CloudSaveDialog* getDialog();
    void showCloudDialog(const ProgressCounts& local, const ProgressCounts& cloud);

    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;

    // Answers, from the handler.
    void onDownloadResponse(int status, const std::string& body);
    void onDownloadError(int status);
    void onUploadResponse(int status);

    GetCloudSaveHandler& getHandler() { return handler_; }
    CloudCopy getCloudCopy() const { return cloudCopy_; }
    const ProgressCounts& getLastCloudCounts() const { return lastCloud_; }
    int getMode() const { return mode_; }
    // Requests go to the sender instead of the network (tests).
    void setSender(Sender sender) { sender_ = std::move(sender); }

    // The game id of the tables: "ZembleOrinPlanet" shares "ZembleOrin"'s.
    static std::string cloudGameId();

    // The confirmed download: replaces the saves from the downloaded archive.
    void applyDownloadedSave();

private:
    void sendStat(const char* name, const std::string& parameter = std::string());
    ProgressCounts localCounts() const;
    // (partition, row) of the player's entity; empty when there is none or the
    // stored user id is not fit for a key.
    std::pair<std::string, std::string> facebookKeys();
    bool facebookConnected();
    void connectFacebook();
    void onFacebookConnectResult(int status);
    void firstTimePath();
    void showDialogOnce(const ProgressCounts& local, const ProgressCounts& cloud);
    void showBox(uint64_t tag, const std::string& key, bool twoButtons);
    void showCloudWaitScreen();
    void hideWaitScreen();
    void scheduleTimer(float seconds);
    void listDocuments(bool debug);
    // Sends to the table service; false (one log line) without a usable
    // server address or access signature: the request then fails as a lost
    // connection would.
    bool send(int method, const std::string& table, const std::string& address, const std::string& body,
              const std::map<std::string, std::string>& extraHeaders, bool listened);
    void restoreFailed();

    GetCloudSaveHandler handler_;
    std::unique_ptr<CloudSaveDialog> dialog_;
    bool waitingForFacebookId_ = false;
    bool retryPending_ = false;
    bool debugListing_ = false;
    int mode_ = 0;
    CloudCopy cloudCopy_ = CloudCopy::Unknown;
    std::string etag_;
    ProgressCounts lastCloud_{-1, -1, -1};
    std::unique_ptr<ofxHttpUtils> http_;
    Sender sender_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
