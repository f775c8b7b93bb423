/*
 * Turns a JSON text, from the saved file or the server, into the entries that the slots draw from.
 * Both sources end in applyJson: it refuses or parks a text, or else stores it, rebuilds the
 * entries, queues missing files, deletes stale ones and last refreshes the operators. The
 * operators must rebuild because their items hold raw pointers into the entries just replaced.
 * Code that keeps such a pointer takes lock(), and the last unlock() applies the parked text. A
 * request runs from refresh through queueRequest to newResponse, which hands the body to
 * applyJson.
 */
#include "ads/PromoManager.h"

#include "ads/PromoOperator.h"
#include "core/Device.h"
#include "core/Json.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"
#include "graphics/ScreenScaler.h"
#include "online/Networking.h"
#include "online/ServerAddress.h"
#include "platform/host/HostLog.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/Localization.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "social/StatisticsManager.h"
#include "utils/ofUtils.h"

#include <algorithm>

// Static, so that a hold can be set before the manager exists; its constructor already reaches
// queueRequest through refresh.
std::atomic<bool> PromoManager::requestsHeld_{false};
std::atomic<PromoManager*> PromoManager::made_{nullptr};

namespace {

// Without hooks the relative path comes back unchanged. The clean-up compares paths as plain text,
// so both the wanted paths and the walked root are made here.
std::string documentsPath(const std::string& relative)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getDocumentsPath(relative) : relative;
}

bool isWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

PromoManager& PromoManager::instance()
{
    // Created on the first call and never deleted, so callbacks that capture the manager stay
    // usable. made_ is set only after the constructor returns; until then peek gives null.
    static PromoManager* manager = new PromoManager();
    made_.store(manager);
    return *manager;
}

PromoManager::PromoManager() : requestUrl_(buildRequestUrl())
{
    // The first callback repeats a write when settingsRetry_ asks for it, the second writes the
    // current text again. The second tests for the array because jsonText_ can hold a saved text
    // that has none.
    writes_ = WriteRegistry::add("promotions", {[this](bool ending) {
                                                    if (settingsRetry_.writeAgain(ending))
                                                        writeSettings();
                                                },
                                                [this] {
                                                    if (hasPromoArray(jsonText_))
                                                        writeSettings();
                                                }});
    // No operator is registered yet, so this first apply refreshes no slot; a slot builds its own
    // items in start().
    refresh();
}

void PromoManager::holdRequests()
{
    requestsHeld_.store(true);
}

void PromoManager::releaseRequests()
{
    // Lowered before instance() is called: if that call creates the manager, its constructor sends
    // the request directly. For an existing manager, requestPending_ tells whether a request was
    // held back.
    requestsHeld_.store(false);
    PromoManager& manager = instance();
    if (manager.requestPending_)
        manager.queueRequest();
}

std::string PromoManager::buildRequestUrl() const
{
    const std::string base = ServerAddress::fromSettings();
    if (base.empty())
        return std::string();
    std::string url = base + "/api/?cmd=get_promo&" + Networking::commonQuery();
    // Without texts loaded yet the default language stands.
    std::string language = "EN";
    if (Localization* localization = Localization::instance())
        language = localization->resolveLanguage(localization->getLanguage());
    url += "&locale=" + language;
    Device* device = Device::instance();
    url += "&region=" + urlEncode(device != nullptr ? device->getRegion() : std::string());
    url += "&screen_scale_factor=" + ofToStringPrecision(ScreenScaler::instance().getPixelScale(), 7);
    url += "&screen_resolution=" + (device != nullptr ? device->getDeviceResolution() : std::string());
    return url;
}

void PromoManager::queueRequest()
{
    // Set again only on the held path, so any number of calls during a hold lead to one request at
    // the release.
    requestPending_ = false;
    if (requestUrl_.empty()) {
        HostLog::line("promotions: no game server; the saved list stays in force");
        return;
    }
    if (requestsHeld_.load()) {
        requestPending_ = true;
        return;
    }
    httpUtils.addUrl(requestUrl_, this);
}

void PromoManager::refresh()
{
    // The saved text goes first, so the slots have entries while the request is under way.
    applyJson(readSettings(), false);
    queueRequest();
}

// A missing file is no error: nothing is logged, and applyJson ignores the empty text.
std::string PromoManager::readSettings() const
{
    std::string text;
    Device* device = Device::instance();
    // One that cannot be read was moved aside (and logged) by the read.
    if (device != nullptr && !device->readFile(documentsPath(kSettingsFile), text) &&
        device->fileExists(documentsPath(kSettingsFile))) {
        HostLog::line("promotions: the saved list cannot be read; none is used");
        text.clear();
    }
    return text;
}

void PromoManager::writeSettings()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    const std::string path = documentsPath(kSettingsFile);
    // Success and failure are both recorded, so the callback registered in the constructor can
    // tell whether to try again.
    settingsRetry_.record(path, device->writeFile(path, jsonText_));
}

bool PromoManager::hasPromoArray(const std::string& text)
{
    if (text.empty())
        return false;
    Json json(text);
    return json.get("promo").isArray();
}

void PromoManager::applyJson(const std::string& text, bool fromServer)
{
    // Tested before the lock count, so a bad reply cannot replace a good text that is already
    // waiting.
    if (fromServer && !text.empty() && !hasPromoArray(text)) {
        HostLog::line("promotions: the reply holds no promotion list; nothing changed");
        return;
    }
    // Only the newest text waits; a second one during the same hold overwrites the first. The
    // entries stay untouched meanwhile.
    if (holds_ > 0) {
        deferredText_ = text;
        deferred_ = true;
        return;
    }
    deferredText_.clear();
    deferred_ = false;
    if (text.empty()) {
        // The inner call passes false, so an empty saved text ends there instead of recursing
        // again.
        if (fromServer)
            applyJson(readSettings(), false);
        return;
    }
    // Stored even when a saved text has no array. In that case the file is not rewritten, and
    // parseEntries keeps the entries it has.
    jsonText_ = text;
    if (fromServer || hasPromoArray(text))
        writeSettings();
    else
        HostLog::line("promotions: the saved list cannot be read; none is used");
    parseEntries();
    downloadResources();
    for (PromoOperator* promoOperator : operators_)
        promoOperator->refresh();
}

void PromoManager::lock()
{
    // Holds are counted: with two slots showing an item, the first unlock leaves 1 and a new list
    // goes on waiting.
    ++holds_;
}

void PromoManager::unlock()
{
    if (holds_ > 0)
        --holds_;
    if (holds_ == 0 && deferred_) {
        // The waiting text came from the server and was checked then.
        const std::string text = deferredText_;
        // The local copy is needed: applyJson takes a reference and clears deferredText_ before it
        // reads the text, so passing the member itself would apply nothing.
        applyJson(text, false);
    }
}

// Registering does not refresh the operator; it has to build its first items itself.
void PromoManager::registerOperator(PromoOperator* promoOperator)
{
    if (promoOperator != nullptr)
        operators_.push_back(promoOperator);
}

std::vector<const PromoEntry*> PromoManager::getEntries(const std::string& type) const
{
    std::vector<const PromoEntry*> found;
    for (const auto& entry : entries_)
        if (type.empty() || entry->getType() == type)
            found.push_back(entry.get());
    return found;
}

const PromoFile* PromoManager::findFile(const PromoEntry& entry, const std::string& url) const
{
    for (const auto& file : entry.getFiles())
        if (file->getUrl() == url)
            return file.get();
    return nullptr;
}

void PromoManager::sendStat(const std::string& event, const std::string& link, const PromoLinkTarget* target)
{
    std::string parameters;
    // Encoded because the link is one parameter value; an "&" inside it would otherwise start a
    // new parameter.
    if (!link.empty())
        parameters = "link=" + urlEncode(link);
    if (target != nullptr)
        parameters += "&promo_target_platform=" + target->platform + "&promo_target_store=" + target->store +
                      "&promo_target_gameType=" + target->gameType + "&promo_target_gameID=" + target->gameId;
    // Handed to the queue as they are: its request encodes the text once.
    ScreenServices* services = ScreenServices::instance();
    if (StatisticsManager* statistics = services != nullptr ? services->getStatistics() : nullptr)
        statistics->sendEvent(event, parameters);
}

void PromoManager::newResponse(ofxHttpResponse& response)
{
    // A reply is recognised by its exact address; others are neither counted nor applied. The
    // empty test keeps a manager without a server from matching an empty address.
    if (requestUrl_.empty() || response.url != requestUrl_)
        return;
    // Counted before the status test, so a refused reply is an answer too.
    ++answers_;
    if (response.status != 200) {
        HostLog::line("promotions: the list request was answered with status " + std::to_string(response.status) +
                      "; nothing changed");
        return;
    }
    applyJson(response.responseBody, true);
}

void PromoManager::newError(ofxHttpResponse&)
{
    ++answers_;
    HostLog::line("promotions: the list request failed; the saved list stays in force");
}

// The name becomes the last part of a local path that is written and later deleted, so it must not
// lead out of its folder. Two dots in a row are refused anywhere, which also drops "a..b.png".
bool PromoManager::isPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxFileNameLength || name[0] == '.')
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    // Unsigned, because bytes from 0x80 up, as in UTF-8 names, would be negative in a signed char
    // and fail the test against 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string PromoManager::makeLocalPath(int32_t id, int32_t version, const std::string& filename)
{
    // For id 12, version 3 and "a.png" this gives "promo_resources/12/3/a.png". A new version
    // therefore has a new path: it is fetched afresh, and the old file becomes stale.
    return std::string(kResourceFolder) + std::to_string(id) + "/" + std::to_string(version) + "/" + filename;
}

void PromoManager::parseEntries()
{
    Json json(jsonText_);
    JsonNode list = json.get("promo");
    // Tested before the clear, so a text without a list leaves the earlier entries in place.
    if (!list.isArray())
        return;
    entries_.clear();
    for (JsonNode element = list.firstChild(); !element.isNull(); element.next()) {
        JsonNode type = element.get("promo_type");
        // A string or another simple value can serve as the type; a missing one, a JSON null, an
        // object or an array becomes "unknown".
        const bool plainType = !type.isNull() && !type.isNullValue() && !type.isObject() && !type.isArray();
        auto entry = std::make_unique<PromoEntry>(element.get("id").asIntOr(0),
                                                  plainType ? type.asStringOr("unknown") : std::string("unknown"),
                                                  element.toString(""));
        parseFiles(*entry);
        entries_.push_back(std::move(entry));
    }
}

void PromoManager::parseFiles(PromoEntry& entry) const
{
    Json json(entry.getText());
    JsonNode content = json.get("content");
    // An entry without a content array stays in the list, with no files.
    if (!content.isArray())
        return;
    for (JsonNode item = content.firstChild(); !item.isNull(); item.next()) {
        if (item.get("type").asString() != "file")
            continue;
        const std::string path = item.get("path").asString();
        const std::string filename = item.get("filename").asString();
        const int32_t version = item.get("version").asIntOr(0);
        if (path.empty() || filename.empty())
            continue;
        if (!isPlainFileName(filename)) {
            HostLog::line("promotions: a file of promotion " + std::to_string(entry.getId()) +
                          " has no plain file name; dropped");
            continue;
        }
        entry.addFile(std::make_unique<PromoFile>(version, path, filename,
                                                  makeLocalPath(entry.getId(), version, filename)));
    }
}

void PromoManager::downloadResources()
{
    CocoaDownloadManager* downloads = CocoaDownloadManager::instance();
    Device* device = Device::instance();
    // Returning here skips the clean-up as well, so nothing is deleted when nothing could be
    // fetched.
    if (downloads == nullptr || device == nullptr)
        return;
    std::vector<std::string> keep;
    for (const auto& entry : entries_) {
        for (const auto& file : entry->getFiles()) {
            const std::string full = documentsPath(file->getLocalPath());
            // Noted before the checks below, so a file that is still waiting or is not fetched
            // also counts as wanted.
            keep.push_back(full);
            // Present, or already waiting in the download queue.
            if (device->fileExists(full) || downloads->addDelegate(full, this) != 0)
                continue;
            if (!isWebAddress(file->getUrl())) {
                HostLog::line("promotions: a file of promotion " + std::to_string(entry->getId()) +
                              " is not at a web address; not fetched");
                continue;
            }
            downloads->addDownload(file->getUrl(), file->getLocalPath(), this);
        }
    }
    // Must follow the loops: with keep only partly filled, wanted files would be deleted. A list
    // that names no files leaves keep empty, and every visible file goes.
    cleanResources(keep);
}

void PromoManager::cleanResources(const std::vector<std::string>& keep) const
{
    // The "/" at the end of kResourceFolder matters: removeStaleFiles takes a path without one for
    // a file.
    const std::string root = documentsPath(kResourceFolder);
    // Files go first, since a folder can become empty only once its stale files are gone.
    removeStaleFiles(root, keep);
    removeEmptyDirectories(root);
}

// Walks down by adding names to the path. With ".../12/3/a.png" in keep, the walk reaches that
// same text and leaves the file, while ".../12/2/a.png" has no match and is removed.
void PromoManager::removeStaleFiles(const std::string& path, const std::vector<std::string>& keep) const
{
    Device* device = Device::instance();
    if (path.empty() || device == nullptr)
        return;
    if (path.back() != '/') {
        if (std::find(keep.begin(), keep.end(), path) == keep.end())
            device->removeFile(path);
        return;
    }
    std::vector<Device::DirectoryEntry> listed;
    if (!device->listDirectory(path, listed))
        return;
    for (const auto& item : listed) {
        if (item.name.empty() || item.name[0] == '.')
            continue;
        std::string child = path + item.name;
        if (item.isDirectory && child.back() != '/')
            child += "/";
        removeStaleFiles(child, keep);
    }
}

void PromoManager::removeEmptyDirectories(const std::string& path) const
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    std::vector<Device::DirectoryEntry> listed;
    if (!device->listDirectory(path, listed))
        return;
    for (const auto& item : listed)
        if (item.isDirectory && !item.name.empty() && item.name[0] != '.')
            removeEmptyDirectories(path + item.name + "/");
    // Listed again because the recursion may have removed subfolders; the old listing would still
    // show them and keep this folder.
    listed.clear();
    device->listDirectory(path, listed);
    for (const auto& item : listed)
        if (item.name.empty() || item.name[0] != '.')
            return;
    // Hidden entries do not keep a folder.
    for (const auto& item : listed) {
        if (item.isDirectory)
            removeEmptyDirectories(path + item.name + "/");
        else
            device->removeFile(path + item.name);
    }
    // The root passes through here too, so it is removed as well once nothing visible is left in
    // it.
    device->removeDirectory(path);
}

std::string PromoManager::dumpSection() const
{
    std::string out = "promo entries=" + std::to_string(entries_.size()) + " locks=" + std::to_string(holds_) +
                      " deferred=" + (deferred_ ? "1" : "0") + "\n";
    Device* device = Device::instance();
    for (const auto& entry : entries_) {
        // Presence is asked of the file system at each dump, not taken from the download count;
        // without a device it shows 0.
        size_t ready = 0;
        for (const auto& file : entry->getFiles())
            if (device != nullptr && device->fileExists(documentsPath(file->getLocalPath())))
                ++ready;
        out += "  entry id=" + std::to_string(entry->getId()) + " type=" + entry->getType() +
               " ready=" + std::to_string(ready) + "/" + std::to_string(entry->getFiles().size()) + "\n";
    }
    return out;
}

// The request hold and the answer and download counts keep their values, and no request is sent.
void PromoManager::resetForTesting()
{
    entries_.clear();
    jsonText_.clear();
    deferredText_.clear();
    deferred_ = false;
    holds_ = 0;
    requestPending_ = false;
    requestUrl_ = buildRequestUrl();
}
