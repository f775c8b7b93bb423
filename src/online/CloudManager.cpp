/*
 * Drives the cloud save from the button to the finished upload or restore. A button press leads to
 * a Facebook login, a download or the dialog; answers come back through handler_, and closed
 * dialogs through dialogDidClose, where the tag picks the next step. A download leaves its archive
 * in a file, and the saves are replaced later, from the timer, once the player has confirmed.
 * cloudCopy_ and etag_ record what the last download found and decide how an upload is sent, so an
 * upload without a preceding download turns into a download. The box flag in handler_ keeps boxes
 * from piling up.
 */
#include "online/CloudManager.h"

#include "core/Base64.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/IReload.h"
#include "core/SchedulerTime.h"
#include "core/ServiceHooks.h"
#include "model/GameFlow.h"
#include "online/CloudEntity.h"
#include "online/CloudSaveDialog.h"
#include "online/ServerAddress.h"
#include "online/TableRequests.h"
#include "platform/ios/WaitScreen.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "social/SocialManager.h"
#include "ui/CloudSaveWaitScreen.h"
#include "ui/JMessageBox.h"
#include "utils/ofUtils.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace cloudmanager_detail {

constexpr char kFacebook[] = "facebook";
constexpr char kPlayerTable[] = "FacebookSaves";
constexpr char kDebugTable[] = "DebugSaves";

ScreenServices* services()
{
    return ScreenServices::instance();
}

// A missing config counts as switched off.
bool cloudEnabled()
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getBool("social_net_cloud_enabled");
}

// An empty name asks for the folder itself, as listDocuments does. Without the hooks the name is
// returned unchanged.
std::string documentsPath(const std::string& name)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getDocumentsPath(name) : name;
}

} // namespace cloudmanager_detail

CloudManager::CloudManager() : http_(std::make_unique<ofxHttpUtils>())
{
    // The handler passes its answers to this object, so it must not outlive the manager.
    handler_.setDelegate(this);
    subscribe(kSystemAspectChangingEvent);
    subscribe(kEventSocialNetIdReceivedSuccess);
    subscribe(kEventSocialNetIdReceivedFail);
    // Requests leave through this function object, which send() calls if it is set. A request that
    // is not listened to gets no handler, and its outcome is not reported here.
    sender_ = [this](const Request& request) {
        http_->sendRequest(request.method, request.host, request.path, request.headers, request.body,
                           request.listened ? &handler_ : nullptr, request.scheme);
    };
}

CloudManager::~CloudManager()
{
    *alive_ = false;
    // Events and timers are cut off first, so that neither can reach a half-destroyed manager
    // while the exchange and the dialog are taken down.
    unsubscribeAll();
    if (ScreenServices* services = cloudmanager_detail::services())
        if (SchedulerTime* scheduler = services->getScheduler())
            scheduler->cancel(this);
    // Aborts a running exchange before the handler goes.
    http_.reset();
    if (dialog_)
        dialog_->hideImmediately();
}

// Two game ids share one set of tables: ZembleOrinPlanet is mapped to ZembleOrin, so both use
// ZembleOrinFacebookSaves for the player's row. Changing the mapping would make a game look for
// its existing rows in another table.
std::string CloudManager::cloudGameId()
{
    Device* device = Device::instance();
    const std::string id = device != nullptr ? device->getGameID() : std::string();
    return id == "ZembleOrinPlanet" ? std::string("ZembleOrin") : id;
}

void CloudManager::sendStat(const char* name, const std::string& parameter)
{
    // Without a parameter the event carries an empty EventValue, not an empty text.
    if (parameter.empty())
        sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue());
    else
        sendNamedEvent(kEventCommonSendStatCstring, EventValue(name), EventValue(parameter.c_str()));
}

ProgressCounts CloudManager::localCounts() const
{
    // Before a game flow exists the counts are zero, not the -1 that stands for unknown in the
    // dialog calls.
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getProgress() : ProgressCounts(0, 0, 0);
}

bool CloudManager::facebookConnected()
{
    return SocialManager::instance().isConnected(cloudmanager_detail::kFacebook);
}

// Gives the partition and the row of the player's entity, or two empty strings when there is no
// usable id. The last digit is the partition and the whole id the row: 12345 gives 5 and 12345.
// Upload and download both take their keys from here, so they address the same row.
std::pair<std::string, std::string> CloudManager::facebookKeys()
{
    if (!facebookConnected())
        return {};
    const std::string id = SocialManager::instance().userName(cloudmanager_detail::kFacebook);
    if (id.empty())
        return {};
    // Checked here because the id is stored text that becomes part of a request address.
    if (!CloudEntity::isValidUserId(id)) {
        ofLog(OF_LOG_WARNING, "Cloud save: the stored Facebook user id is no number; the cloud is not ready");
        return {};
    }
    return {id.substr(id.size() - 1), id};
}

bool CloudManager::isCloudReady()
{
    // Mode 1 counts as ready without a look at the config switch or the Facebook account.
    if (mode_ == 1)
        return true;
    return cloudmanager_detail::cloudEnabled() && !facebookKeys().second.empty();
}

// ------------------------------------------------------------------ the button and the login

void CloudManager::onCloudButton(int mode)
{
    // The press is counted even when the cloud is switched off.
    sendStat("STAT_CLOUD_BUTTON_PRESS");
    if (!cloudmanager_detail::cloudEnabled())
        return;
    // Kept for later steps: the dialog setup, the choice of the info text and a retry from the
    // timer all use it.
    mode_ = mode;
    if (mode == 0 && facebookConnected()) {
        // Connected with a known id goes straight to the download. Connected without one means
        // that no row can be addressed, so the session is dropped and the login starts afresh to
        // obtain the id.
        if (!SocialManager::instance().userName(cloudmanager_detail::kFacebook).empty()) {
            startDownload();
            return;
        }
        SocialManager::instance().disconnect(cloudmanager_detail::kFacebook);
        connectFacebook();
        return;
    }
    // Counts of -1 mark the cloud side as unknown, in contrast to the zeros shown when the cloud
    // is known to hold no save.
    showCloudDialog(localCounts(), ProgressCounts(-1, -1, -1));
}

// Starts the login. Its plain result goes to onFacebookConnectResult, while the user id arrives
// separately as an event that onEvent accepts only while waitingForFacebookId_ is set.
void CloudManager::connectFacebook()
{
    showCloudWaitScreen();
    std::weak_ptr<bool> alive = alive_;
    SocialManager::instance().connect(cloudmanager_detail::kFacebook,
                                      [this, alive](const ShareInfo&, int status, const std::string&) {
                                          // The login can finish after the manager is gone; the
                                          // weak pointer is tested before this is touched.
                                          if (!alive.expired())
                                              onFacebookConnectResult(status);
                                      });
    waitingForFacebookId_ = true;
    // Hidden but left installed as the instance, so hideWaitScreen can still find it and remove it
    // later.
    if (WaitScreen* screen = WaitScreen::instance())
        screen->hide();
}

void CloudManager::onFacebookConnectResult(int status)
{
    // Status 0 needs nothing here, because the download starts from the id event. Any other status
    // returns the player to the dialog with unknown cloud counts.
    if (status == 0)
        return;
    hideWaitScreen();
    showCloudDialog(localCounts(), ProgressCounts(-1, -1, -1));
}

bool CloudManager::onEvent(const Event& event)
{
    if (event.name == kSystemAspectChangingEvent) {
        // Off the screen, or off the queue, before it goes.
        if (dialog_) {
            // getDialog builds a new dialog at the next use, so dropping this one loses no lasting
            // state.
            dialog_->hideImmediately();
            dialog_.reset();
        }
        return false;
    }
    const char* network = event.data.text();
    // Id events for other networks, or ones that no login from here is waiting for, are ignored.
    // The null test must come before the string is built.
    if (!waitingForFacebookId_ || network == nullptr || std::string(network) != cloudmanager_detail::kFacebook)
        return false;
    // Cleared before acting, so a repeated id event does not start a second download.
    waitingForFacebookId_ = false;
    if (event.name == kEventSocialNetIdReceivedSuccess) {
        startDownload();
    } else {
        hideWaitScreen();
        showBox(kConnectErrorTag, "MESSAGEBOX_FACEBOOK_CONNECT_ERROR", true);
    }
    return false;
}

// ------------------------------------------------------------------ requests

bool CloudManager::send(int method, const std::string& table, const std::string& address, const std::string& body,
                        const std::map<std::string, std::string>& extraHeaders, bool listened)
{
    // False means that the request was never handed over, for want of an address or a signature;
    // callers that care turn this into a status of 400. True says nothing about the answer, which
    // comes later through the handler.
    const std::string base = ServerAddress::fromSettings();
    if (base.empty()) {
        ofLog(OF_LOG_WARNING, "Cloud save: no server address; the request fails");
        return false;
    }
    Config* config = ScreenServices::config();
    // Each table has its own signature, stored under the full table name with the game id in
    // front.
    const std::string signature =
        config != nullptr ? config->getEncryptedString("social_net_cloud_sas_" + table) : std::string();
    // The signature is appended directly to the path as its query string, so it has to bring its
    // own question mark.
    if (signature.empty() || signature[0] != '?') {
        ofLog(OF_LOG_WARNING, "Cloud save: no usable access signature for table %s; the request fails", table.c_str());
        return false;
    }
    Request request;
    request.method = method;
    const size_t schemeEnd = base.find("://");
    request.scheme = base.substr(0, schemeEnd + 3);
    const std::string rest = base.substr(schemeEnd + 3);
    const size_t slash = rest.find('/');
    request.host = rest.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? std::string() : rest.substr(slash);
    request.path = prefix + "/tables" + address + signature;
    request.headers = makeTableHeaders(body.size(), std::time(nullptr));
    // Applied after the standard headers, so an extra header replaces a standard one of the same
    // name.
    for (const auto& [name, value] : extraHeaders)
        request.headers[name] = value;
    request.body = body;
    request.listened = listened;
    if (sender_)
        sender_(request);
    return true;
}

void CloudManager::startDownload()
{
    // Leaves silently, before the wait screen is put up, when no row can be addressed.
    if (!isCloudReady())
        return;
    showCloudWaitScreen();
    const auto [partition, row] = facebookKeys();
    const std::string table = cloudGameId() + cloudmanager_detail::kPlayerTable;
    sendStat("STAT_CLOUD_DOWNLOAD_START");
    // Set before sending, as the one handler serves both downloads and uploads and must know which
    // answer it gets.
    handler_.setRequestType(GetCloudSaveHandler::kDownload);
    // A request that could not be sent is treated like a server refusal: 400 leads to the error
    // box, which offers a retry.
    if (!send(ofxHttpUtils::kGet, table, CloudEntity::resourceAddress(table, partition, row), std::string(), {},
              true))
        onDownloadError(400);
}

// Collects the plain files of the documents folder and passes them to one of the two uploads. A
// folder that cannot be listed yields no names, and the upload still goes ahead with them.
void CloudManager::listDocuments(bool debug)
{
    debugListing_ = debug;
    std::vector<std::string> names;
    Device* device = Device::instance();
    std::vector<Device::DirectoryEntry> entries;
    if (device != nullptr && device->listDirectory(cloudmanager_detail::documentsPath(""), entries))
        for (const Device::DirectoryEntry& entry : entries)
            if (!entry.isDirectory)
                names.push_back(entry.name);
    if (debugListing_)
        debugUpload(names);
    else
        upload(names);
}

void CloudManager::startUpload()
{
    listDocuments(false);
}

void CloudManager::startDebugUpload()
{
    listDocuments(true);
}

void CloudManager::upload(const std::vector<std::string>& names)
{
    debugListing_ = false;
    // The callers have already put up the wait screen, so it must be taken down on this early
    // exit.
    if (!isCloudReady()) {
        hideWaitScreen();
        return;
    }
    if (cloudCopy_ == CloudCopy::Unknown) {
        // Nothing replaces a cloud copy this run has not read.
        ofLog(OF_LOG_NOTICE, "Cloud save: no download in this run yet; downloading first");
        startDownload();
        return;
    }
    ScreenServices* services = cloudmanager_detail::services();
    Device* device = Device::instance();
    const auto [partition, row] = facebookKeys();
    const std::string table = cloudGameId() + cloudmanager_detail::kPlayerTable;
    const std::string address = CloudEntity::resourceAddress(table, partition, row);
    // Device-local files and text files are both left out here; the diagnostic upload takes them.
    const std::string archive =
        services != nullptr ? services->packSaveFiles(CloudEntity::takenNames(names, false), false) : std::string();
    Config* config = ScreenServices::config();
    const std::string account = config != nullptr ? config->getString("social_net_cloud_account") : std::string();
    const std::string entry = makeAtomEntry(
        account + kTableDomain, address,
        CloudEntity::playerProperties(partition, row, device != nullptr ? device->getVersion() : std::string(),
                                      localCounts(), CloudEntity::encodeArchive(archive),
                                      device != nullptr ? device->getDeviceDesc() : std::string()));
    handler_.setRequestType(GetCloudSaveHandler::kUpload);
    // The limit is tested on the complete entry text, including the XML around the Base64. An
    // oversized entry is reported as 413, the HTTP status for a too large body, and so shares the
    // ordinary failure path.
    if (entry.size() > CloudEntity::kMaxEntityBytes) {
        ofLog(OF_LOG_WARNING, "Cloud save: the entity of %zu bytes is over the service's limit; not sent",
              entry.size());
        onUploadResponse(413);
        return;
    }
    bool sent = false;
    // With no row in the cloud a POST creates one, and it fails with 409 if another device was
    // quicker. Otherwise a PUT replaces the row only while its tag still equals the downloaded
    // one, and fails with 412 if not. Without a known tag the star matches whichever version is
    // there.
    if (cloudCopy_ == CloudCopy::Absent)
        sent = send(ofxHttpUtils::kPost, table, "/" + table, entry, {}, true);
    else
        sent = send(ofxHttpUtils::kPut, table, address, entry, {{"If-Match", etag_.empty() ? "*" : etag_}}, true);
    if (!sent)
        onUploadResponse(400);
}

void CloudManager::debugUpload(const std::vector<std::string>& names)
{
    debugListing_ = false;
    if (!cloudmanager_detail::cloudEnabled())
        return;
    ScreenServices* services = cloudmanager_detail::services();
    Device* device = Device::instance();
    const std::string udid = device != nullptr ? device->getUDID() : std::string();
    // This exit also covers a missing device, which is why device is used without a null test
    // further down.
    if (udid.empty())
        return;
    const std::string table = cloudGameId() + cloudmanager_detail::kDebugTable;
    // The partition is the first character of the udid, unlike the player's rows, which use the
    // last digit of the id.
    const std::string partition = udid.substr(0, 1);
    const std::string address = CloudEntity::resourceAddress(table, partition, udid);
    const std::string archive =
        services != nullptr ? services->packSaveFiles(CloudEntity::takenNames(names, true), true) : std::string();
    Config* config = ScreenServices::config();
    const std::string account = config != nullptr ? config->getString("social_net_cloud_account") : std::string();
    const std::string entry =
        makeAtomEntry(account + kTableDomain, address,
                      CloudEntity::debugProperties(partition, udid, device->getVersion(), udid,
                                                   CloudEntity::encodeArchive(archive)));
    if (entry.size() > CloudEntity::kMaxEntityBytes) {
        ofLog(OF_LOG_WARNING, "Cloud save: the diagnostic entity of %zu bytes is over the service's limit; not sent",
              entry.size());
        return;
    }
    sendStat("STAT_CLOUD_DEBUG_UPLOAD");
    // Sent without If-Match and without a listener: the write is unconditional, and neither
    // success nor failure reaches the player.
    send(ofxHttpUtils::kPut, table, address, entry, {}, false);
}

// ------------------------------------------------------------------ answers

void CloudManager::firstTimePath()
{
    // Nothing is uploaded at this point, whatever the statistic is called. The dialog opens with
    // zero cloud counts, and an upload follows only if the player chooses it.
    hideWaitScreen();
    sendStat("STAT_CLOUD_UPLOAD_AUTO", "initial_upload");
    showDialogOnce(localCounts(), ProgressCounts(0, 0, 0));
}

void CloudManager::onDownloadResponse(int status, const std::string& body)
{
    // No row yet is a regular result, not an error. Absent makes the next upload create the row,
    // and the old tag is dropped because it belongs to no existing copy.
    if (status == 404) {
        cloudCopy_ = CloudCopy::Absent;
        etag_.clear();
        lastCloud_ = ProgressCounts(0, 0, 0);
        firstTimePath();
        return;
    }
    if (body.empty()) {
        // cloudCopy_ is left alone, so an empty answer does not unlock an upload that still lacks
        // a download.
        hideWaitScreen();
        sendStat("STAT_CLOUD_DOWNLOAD_FAIL", std::to_string(status) + "_empty_response_body");
        return;
    }
    const CloudEntity::Reply reply = CloudEntity::parseReply(body);
    if (status >= 200 && status <= 299) {
        // Any entity that came back is the copy an upload must replace.
        cloudCopy_ = CloudCopy::Present;
        etag_ = reply.etag;
        // Kept so that the dialog can be shown again after the info box without another download.
        lastCloud_ = reply.hasProgress && reply.hasSave ? reply.counts : ProgressCounts(0, 0, 0);
    }
    std::string saveText;
    ProgressCounts cloud = reply.hasProgress ? reply.counts : ProgressCounts(0, 0, 0);
    if (reply.hasProgress) {
        if (reply.hasSave)
            saveText = reply.saveText;
        else
            firstTimePath();
    }
    if (cloud.getMainGame() != 0 && !saveText.empty()) {
        if (Config* config = ScreenServices::config())
            config->setUInt("config_cloud_save_last_checked", static_cast<uint64_t>(std::time(nullptr)));
        std::string bytes;
        // The decoded archive is only parked in a file here. The saves are replaced in
        // applyDownloadedSave, after the player has picked the download and confirmed the warning.
        base64DecodeToString(saveText, bytes);
        Device* device = Device::instance();
        if (device != nullptr)
            device->writeFile(cloudmanager_detail::documentsPath(kDownloadedArchive), bytes);
        hideWaitScreen();
        sendStat("STAT_CLOUD_DOWNLOAD_SUCCESS", std::to_string(status));
        showDialogOnce(localCounts(), cloud);
        return;
    }
    hideWaitScreen();
    sendStat("STAT_CLOUD_DOWNLOAD_FAIL", std::to_string(status) + "_response_parsing_error");
    showBox(kDownloadErrorTag, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", true);
}

void CloudManager::onDownloadError(int status)
{
    // A 404 may also arrive by the error route; it is handed on so that both routes end in the
    // first-time dialog.
    if (status == 404) {
        onDownloadResponse(404, std::string());
        return;
    }
    if (status >= 200 && status <= 299)
        return;
    // The state of the cloud copy is untouched, so a failed download does not count as having read
    // it.
    hideWaitScreen();
    sendStat("STAT_CLOUD_DOWNLOAD_FAIL", std::to_string(status));
    showBox(kDownloadErrorTag, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", true);
}

void CloudManager::onUploadResponse(int status)
{
    // Comes first because each outcome below opens a box or starts a download that puts up its own
    // wait screen.
    hideWaitScreen();
    if (status >= 200 && status <= 299) {
        // This device's copy is the cloud's now; its tag is unknown until the
        // next download, which every later upload needs.
        cloudCopy_ = CloudCopy::Unknown;
        etag_.clear();
        sendStat("STAT_CLOUD_UPLOAD_SUCCESS", std::to_string(status));
        showBox(kUploadSuccessTag, "MESSAGEBOX_CLOUD_UPLOAD_SUCCESS", false);
        return;
    }
    sendStat("STAT_CLOUD_UPLOAD_FAIL", std::to_string(status));
    if (status == 409 || status == 412) {
        // Another device stored a copy after this one's download: read it
        // again and let the player choose with the fresh counts.
        ofLog(OF_LOG_NOTICE, "Cloud save: the cloud copy changed since the download (%d); downloading again", status);
        cloudCopy_ = CloudCopy::Unknown;
        // If the flag were still set, showDialogOnce would swallow the dialog that the new
        // download is meant to open.
        handler_.setBoxShown(false);
        startDownload();
        return;
    }
    showBox(kUploadErrorTag, "MESSAGEBOX_CLOUD_UPLOAD_ERROR", true);
}

// ------------------------------------------------------------------ dialog and boxes

CloudSaveDialog* CloudManager::getDialog()
{
    // Created on first use and dropped on an aspect change, so callers should fetch it anew
    // instead of keeping the pointer.
    if (!dialog_)
        dialog_ = std::make_unique<CloudSaveDialog>();
    return dialog_.get();
}

void CloudManager::showDialogOnce(const ProgressCounts& local, const ProgressCounts& cloud)
{
    // A dialog that comes while another box is up is dropped, not queued. dialogDidClose lowers
    // the flag again.
    if (handler_.isBoxShown())
        return;
    showCloudDialog(local, cloud);
    handler_.setBoxShown(true);
}

// Unlike showDialogOnce, this neither tests nor raises the box flag. It refills the same dialog
// object each time, so the counts and mode of an earlier showing are replaced.
void CloudManager::showCloudDialog(const ProgressCounts& local, const ProgressCounts& cloud)
{
    CloudSaveDialog* dialog = getDialog();
    dialog->setup(local, cloud, mode_);
    if (ScreenServices* services = cloudmanager_detail::services())
        services->queueDialog(dialog, this, kDialogTag);
    dialog->setLayoutDirty();
}

void CloudManager::showBox(uint64_t tag, const std::string& key, bool twoButtons)
{
    // A second box is discarded while one is open. Code that needs its box shown must lower the
    // flag first, as restoreFailed does.
    if (handler_.isBoxShown())
        return;
    handler_.setBoxShown(true);
    if (ScreenServices* services = cloudmanager_detail::services())
        services->showMessageBoxOfType(std::string(), this, tag, key, twoButtons ? "MESSAGEBOX_YES" : "DISMISS",
                                       twoButtons ? "MESSAGEBOX_NO" : std::string());
}

void CloudManager::showCloudWaitScreen()
{
    // A new screen is installed on each call and takes the place of the current instance.
    WaitScreen::setInstance(new CloudSaveWaitScreen);
    if (WaitScreen* screen = WaitScreen::instance())
        screen->show();
}

void CloudManager::hideWaitScreen()
{
    WaitScreen* screen = WaitScreen::instance();
    // Makes repeated calls harmless, which matters because several paths hide the screen more than
    // once.
    if (screen == nullptr)
        return;
    screen->hide();
    WaitScreen::setInstance(nullptr);
}

// All timers of this class end in onTimer, which tells a retry from a restore by retryPending_
// alone.
void CloudManager::scheduleTimer(float seconds)
{
    if (ScreenServices* services = cloudmanager_detail::services())
        if (SchedulerTime* scheduler = services->getScheduler())
            scheduler->schedule(this, 1, seconds);
}

// Takes the result from the closed dialog and continues by tag. The tag also tells which class to
// expect; a dialog of another class merely lowers the box flag and ends the chain.
void CloudManager::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    int result = 0;
    if (tag == kDialogTag) {
        auto* cloudDialog = dynamic_cast<CloudSaveDialog*>(dialog);
        if (cloudDialog == nullptr) {
            handler_.setBoxShown(false);
            return;
        }
        result = cloudDialog->getResult();
    } else {
        auto* box = dynamic_cast<JMessageBox*>(dialog);
        if (box == nullptr) {
            handler_.setBoxShown(false);
            return;
        }
        result = box->getResult();
    }
    // Has to happen before the switch, because several cases call showBox, which does nothing
    // while the flag is set.
    handler_.setBoxShown(false);
    switch (tag) {
    case kConnectErrorTag:
    case kUploadErrorTag:
    case kDownloadErrorTag:
        if (result == JMessageBox::kResultLeft) {
            // The retry runs from the timer instead of inside the closing of this box; the flag
            // tells onTimer what to do.
            retryPending_ = true;
            scheduleTimer(0.0f);
        }
        break;
    case kUploadSuccessTag:
    case kReplaceSuccessTag:
        hideWaitScreen();
        break;
    case kDialogTag:
        if (result == CloudSaveDialog::kDownload) {
            // The archive is already on the device from the earlier download; this asks before it
            // overwrites the local saves.
            showBox(kDownloadWarningTag, "MESSAGEBOX_CLOUD_DOWNLOAD_WARNING", true);
        } else if (result == CloudSaveDialog::kUploadWithoutCloudInfo ||
                   result == CloudSaveDialog::kDownloadWithoutCloudData) {
            showBox(kConnectInfoTag,
                    mode_ == 1                             ? "MESSAGEBOX_CLOUD_STEAM"
                    : CloudSaveDialog::offersFacebook() ? "MESSAGEBOX_CLOUD_FACEBOOK"
                                                           : "MESSAGEBOX_CLOUD_NO_SIGN_IN",
                    false);
        } else if (result == CloudSaveDialog::kUpload) {
            // The warning is needed only when there is cloud data to lose; otherwise the upload
            // starts at once.
            if (dialog_ && dialog_->hasCloudData()) {
                showBox(kUploadWarningTag, "MESSAGEBOX_CLOUD_UPLOAD_WARNING", true);
            } else {
                showCloudWaitScreen();
                startUpload();
            }
        } else if (result == CloudSaveDialog::kFacebook && !facebookConnected()) {
            connectFacebook();
        }
        break;
    case kUploadWarningTag:
        if (result == JMessageBox::kResultLeft) {
            showCloudWaitScreen();
            startUpload();
        }
        break;
    case kDownloadWarningTag:
        if (result == JMessageBox::kResultLeft) {
            showCloudWaitScreen();
            // With no retry pending, onTimer goes on to applyDownloadedSave. The short delay lets
            // this call return before the restore begins.
            scheduleTimer(0.1f);
        }
        break;
    case kConnectInfoTag:
        // This box was opened with a single button, whose result is the middle one.
        if (result == JMessageBox::kResultMiddle)
            // The counts of this run's last download; unknown without one.
            showCloudDialog(localCounts(), lastCloud_);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ timer and restore

void CloudManager::onTimer(const JTime& /*elapsed*/)
{
    if (retryPending_) {
        // Repeats the whole button path with the stored mode, so a failed upload is also retried
        // from the start and, if the player is connected, begins with a download.
        onCloudButton(mode_);
        retryPending_ = false;
        return;
    }
    applyDownloadedSave();
}

void CloudManager::restoreFailed()
{
    hideWaitScreen();
    // Lowered before showBox, which would otherwise drop the error message.
    handler_.setBoxShown(false);
    sendStat("STAT_CLOUD_DOWNLOAD_FAIL", "local_replace_failed");
    showBox(kDownloadErrorTag, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR", true);
}

void CloudManager::applyDownloadedSave()
{
    Device* device = Device::instance();
    ScreenServices* services = cloudmanager_detail::services();
    std::string archive;
    std::string filtered;
    // The order of the tests matters: each step needs the result of the one before, and the
    // unpacking receives the filtered archive, not the file as downloaded.
    if (device == nullptr || services == nullptr ||
        !device->readFile(cloudmanager_detail::documentsPath(kDownloadedArchive), archive) ||
        !CloudEntity::filterRestoreArchive(archive, filtered) || !services->unpackSaveArchive(filtered)) {
        ofLog(OF_LOG_WARNING, "Cloud save: the downloaded save could not be restored; the saves stay as they were");
        restoreFailed();
        return;
    }
    // The files have changed beneath the running game, so the loaded state is read again before
    // the menu, the index and the achievements are brought up to date.
    IReload::reloadAll();
    hideWaitScreen();
    services->resetToMainMenu();
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->rebuildElementIndex();
    services->announceDoneAchievements();
    // Must precede the success box below, which is not shown while the flag is up.
    handler_.setBoxShown(false);
    sendStat("STAT_CLOUD_REPLACE_SUCCESS", "local_replace_success");
    hideWaitScreen();
    showBox(kReplaceSuccessTag, "MESSAGEBOX_CLOUD_REPLACE_SUCCESS", false);
    // Sent last, when the reload and the return to the main menu are done, so listeners meet the
    // restored state.
    sendNamedEvent(kEventSaveReplaced, EventValue(), EventValue());
}
