/*
 * Turns events into request forms, keeps them in a queue mirrored in a file and hands them to the
 * sender one by one. sendEventForm appends a form and saves; update sends the front form, and
 * newResponse or newError ends that flight and sets the next pause. lock_ guards the queue, the
 * in-flight flag and the revision, while writeLock_ guards the file. Writers copy the queue with
 * its revision under the first lock and write under the second, so disk work does not hold up the
 * queue.
 */
#include "social/StatisticsManager.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/JMutexLock.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "model/ModelFiles.h"
#include "platform/host/HostClock.h"
#include "resources/Localization.h"
#include "resources/ofxHttpResponse.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityManager.h"
#include "social/HttpFormXml.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <utility>

#include <tinyxml.h>

namespace {

const char* const kOwner = "statistics queue";

// A type that differs from its base gives both names, base first: base "a" with type "b" becomes
// "A_B".
std::string gameTypeText(Device& device)
{
    const int type = device.getGameType();
    const int base = device.getBaseGameType();
    if (type == base)
        return toUpper(Device::gameTypeName(type));
    return toUpper(Device::gameTypeName(base)) + "_" + toUpper(Device::gameTypeName(type));
}

} // namespace

StatisticsManager::StatisticsManager(std::string filePath, Sender sender)
    : filePath_(std::move(filePath)), sender_(std::move(sender))
{
    load();
    writes_ = WriteRegistry::add("statistics", {[this](bool ending) {
                                                    if (retry_.writeAgain(ending))
                                                        save();
                                                },
                                                [this] { save(); }});
}

StatisticsManager::~StatisticsManager()
{
    // The registered callbacks capture this, so they must be gone before the queue, locks and
    // retry state they use.
    writes_.reset();
}

std::string StatisticsManager::requestText(const std::string& name, const std::string& amount)
{
    // The device's values are percent-encoded as in the server client's
    // common query (URL-safe ones stay as they are): a space or "&" in a
    // version or a time zone must not break the request.
    std::string text = "?cmd=stat";
    Device* device = Device::instance();
    if (device != nullptr) {
        text += "&udid=" + urlEncode(device->getUDID());
        text += "&version=" + urlEncode(device->getVersion());
        text += "&platform=" + urlEncode(device->getPlatform());
        text += "&store=" + urlEncode(device->getStore());
        text += "&game_type=" + urlEncode(gameTypeText(*device));
        text += "&game_id=" + urlEncode(device->getGameID() + device->getGameVariant());
    }
    if (Localization* localization = Localization::instance())
        text += "&lang=" + urlEncode(localization->resolveLanguage(localization->getLanguage()));
    text += "&timestamp=" + std::to_string(std::max<int64_t>(0, HostClock::wallSeconds()));
    if (device != nullptr)
        text += "&timezone=" + urlEncode(device->getTimeZone());
    Config* config = ScreenServices::config();
    // Without a configuration or game flow these fields still go out, as 0 or empty, so the
    // request keeps the same keys.
    text += "&mana=" + std::to_string(config != nullptr ? config->getUInt(cfgkey::initgame_params_mana) : 0);
    text += "&mana_buy=" + std::to_string(config != nullptr ? config->getUInt(cfgkey::initgame_params_mana_buy) : 0);
    GameFlow* flow = ScreenServices::gameFlow();
    text += "&elements=" + std::to_string(flow != nullptr ? flow->getOpenedElementsMap().size() : 0);
    text += "&episode=" + urlEncode(flow != nullptr ? flow->getCurrentGameName() : std::string());
    text += "&session=" + std::to_string(config != nullptr ? config->getUInt(cfgkey::social_net_session_number) : 0);
    if (device != nullptr) {
        // Appended as it comes, with no key or encoding added; an empty text adds no stray "&".
        const std::string ids = device->getDeviceIdsQuery();
        if (!ids.empty())
            text += "&" + ids;
    }
    // The name is not encoded, so callers must pass URL-safe text; the amount may hold any
    // characters.
    text += "&event=" + name;
    text += "&amount=" + urlEncode(amount);
    return text;
}

void StatisticsManager::sendEvent(const std::string& name, const std::string& amount)
{
    sendEventForm(name, amount, HttpForm());
}

void StatisticsManager::sendEventForm(const std::string& name, const std::string& amount, HttpForm form)
{
    form.action = requestText(name, amount);
    if (form.method == 0)
        form.method = HttpForm::kFieldsInQuery;
    form.listener = this;
    {
        JMutexLock guard(lock_);
        // With 100 forms and the front one in flight, the second oldest goes and the new form
        // makes 100 again. The front must stay because newResponse removes the front on a 200 and
        // would otherwise drop a form that was not sent.
        if (queue_.size() >= kMaxForms) {
            // The oldest waiting form goes; the one in flight stays for its answer.
            auto oldestWaiting = queue_.begin() + (inFlight_ ? 1 : 0);
            if (oldestWaiting != queue_.end())
                queue_.erase(oldestWaiting);
        }
        queue_.push_back(std::move(form));
        ++revision_;
    }
    // save takes lock_ itself, so it runs after the block above has released it.
    save();
    Trace::write("stat", amount.empty() ? name : name + " " + amount);
}

void StatisticsManager::update(JTime frameTime)
{
    // Counted before the lock is tried, so a frame that finds the lock busy still shortens the
    // pause.
    wait_ -= frameTime;
    if (!lock_.tryLock())
        return;
    if (!inFlight_ && wait_.milliseconds() <= 0.0 && !queue_.empty()) {
        // The sender runs under lock_ and the flag is set after it returns, so the answer must
        // arrive later, not from inside this call. On false the form stays in front and the pause
        // is not renewed, so the next frame tries again.
        if (sender_ && sender_(queue_.front())) {
            inFlight_ = true;
        } else if (!noServerLogged_) {
            noServerLogged_ = true;
            ofLog(OF_LOG_NOTICE, "%s", "statistics: no server to send to; events wait in the queue");
        }
    }
    // A queue that could not be written is written again after the pause,
    // outside the lock and without waiting for another writer.
    const bool rewrite = retry_.failing() && retry_.due();
    std::vector<HttpForm> forms;
    if (rewrite)
        forms.assign(queue_.begin(), queue_.end());
    // Read under the same lock as the copy, so writeQueue can tell how old the copy is.
    const uint64_t revision = revision_;
    lock_.unlock();
    if (rewrite)
        writeQueue(forms, revision, false);
}

void StatisticsManager::newResponse(ofxHttpResponse& response)
{
    {
        JMutexLock guard(lock_);
        // An answer with no form in flight is ignored; it would otherwise remove a form still
        // waiting.
        if (!inFlight_)
            return;
        inFlight_ = false;
        if (response.status == 200) {
            wait_ = JTime::fromMilliseconds(kPauseAfterSuccessMs);
            if (!queue_.empty())
                queue_.pop_front();
            ++revision_;
        } else {
            wait_ = JTime::fromMilliseconds(kPauseAfterFailureMs);
        }
    }
    save();
}

void StatisticsManager::newError(ofxHttpResponse&)
{
    // The queue is unchanged, so nothing is saved; the same form is sent again after the pause.
    JMutexLock guard(lock_);
    if (!inFlight_)
        return;
    inFlight_ = false;
    wait_ = JTime::fromMilliseconds(kPauseAfterFailureMs);
}

void StatisticsManager::resume()
{
    JMutexLock guard(lock_);
    closing_ = 0;
}

void StatisticsManager::close()
{
    {
        JMutexLock guard(lock_);
        closing_ = 1;
    }
    // Stays empty without a commodity manager; the close event is queued all the same.
    std::string goods;
    if (ScreenServices* services = ScreenServices::instance()) {
        if (CommodityManager* commodities = services->getCommodityManager())
            goods = commodities->amountsToJson();
    }
    sendEvent("STAT_APPLICATION_CLOSE", urlEncode(goods));
    save();
}

// Replaces the queue but leaves inFlight_ alone, so it must not run while a form is in flight: the
// answer would remove the wrong front. A missing or empty file leaves the queue as it was.
void StatisticsManager::load()
{
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || filePath_.empty() || !device->readFile(filePath_, text) || text.empty())
        return;
    TiXmlDocument document;
    const TiXmlElement* root = xmlParseDocument(document, text, filePath_) ? document.RootElement() : nullptr;
    if (root == nullptr) {
        // Handed over before returning, because the next save writes to the same path.
        keepUnreadableFile(kOwner, filePath_, text);
        return;
    }
    std::deque<HttpForm> loaded;
    for (const TiXmlElement* element = root->FirstChildElement("Form"); element != nullptr;
         element = element->NextSiblingElement("Form")) {
        HttpForm form;
        if (!readHttpFormXml(form, element))
            continue;
        // The listener is a pointer of this run, so a form read from the file gets it here.
        form.listener = this;
        loaded.push_back(std::move(form));
        // Keeps the newest forms: of 103 in the file, the first 3 are dropped.
        if (loaded.size() > kMaxForms)
            loaded.pop_front();
    }
    JMutexLock guard(lock_);
    queue_ = std::move(loaded);
    ++revision_;
}

std::string StatisticsManager::fileText(const std::vector<HttpForm>& forms)
{
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "Queue");
    for (const HttpForm& form : forms)
        writeHttpFormXml(form, xmlAppendElement(root, "Form"));
    return xmlPrint(document);
}

void StatisticsManager::save()
{
    std::vector<HttpForm> forms;
    uint64_t revision = 0;
    {
        JMutexLock guard(lock_);
        forms.assign(queue_.begin(), queue_.end());
        revision = revision_;
    }
    writeQueue(forms, revision, true);
}

void StatisticsManager::writeQueue(const std::vector<HttpForm>& forms, uint64_t revision, bool wait)
{
    const std::string text = fileText(forms);
    Device* device = Device::instance();
    if (device == nullptr || filePath_.empty())
        return;
    if (wait)
        writeLock_.lock();
    else if (!writeLock_.tryLock())
        return;
    // Another thread already wrote a newer queue.
    const bool newer = revision < writtenRevision_;
    // Only a smaller revision is skipped: with 7 on disk, 6 is dropped but 7 may be written again.
    const bool written = !newer && device->writeFile(filePath_, text);
    if (written)
        writtenRevision_ = revision;
    writeLock_.unlock();
    // A skipped copy is no write result, so it must not change what the retry state knows of the
    // last real attempt.
    if (!newer)
        retry_.record(filePath_, written);
}

std::vector<HttpForm> StatisticsManager::queuedForms() const
{
    JMutexLock guard(lock_);
    return std::vector<HttpForm>(queue_.begin(), queue_.end());
}

size_t StatisticsManager::queuedCount() const
{
    JMutexLock guard(lock_);
    return queue_.size();
}

bool StatisticsManager::isInFlight() const
{
    JMutexLock guard(lock_);
    return inFlight_;
}

bool StatisticsManager::isClosing() const
{
    JMutexLock guard(lock_);
    return closing_ != 0;
}
