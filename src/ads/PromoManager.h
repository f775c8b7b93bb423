#pragma once

#include "ads/PromoEntry.h"
#include "ads/PromoLinkTarget.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "resources/DownloadManagerDelegate.h"
#include "resources/ofxHttpEventListener.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PromoFile;
class PromoOperator;

// The list of cross-promotions for this device. It is asked for once per start
// ("?cmd=get_promo&" at the game's server), the last good reply is kept in the
// documents file "promo_manager_settings.json" so that it applies at once on
// the next start, and the files it names are downloaded into
// "promo_resources/" (files it no longer names are deleted). The slots
// (operators) register here and rebuild after every applied list; while a
// slot shows an item it holds a lock, and a list that arrives meanwhile waits
// for the last unlock.
//
// Made on the set-up thread (which applies the saved list); the request is
// held until set-up has ended, so every later apply runs on the main thread.
class PromoManager : public ofxHttpEventListener, public DownloadManagerDelegate {
public:
    static constexpr const char* kSettingsFile = "promo_manager_settings.json";
    static constexpr const char* kResourceFolder = "promo_resources/";
    // The longest file name a list may give.
    static constexpr size_t kMaxFileNameLength = 128;

    static PromoManager& instance();
    // The manager when it has been made; null before.
    static PromoManager* peek() { return made_.load(); }

    // Requests made while held are sent at the release (set-up holds them).
    static void holdRequests();
    static void releaseRequests();

    // Applies the saved list, then asks for a new one.
    void refresh();
    // Applies a list text. A server text must parse with a "promo" array or it
    // changes nothing; an empty server text applies the saved list again.
    void applyJson(const std::string& text, bool fromServer);

    void lock();
    // Never below 0; the last unlock applies a list that waited.
    void unlock();
    int getHolds() const { return holds_; }
    bool hasDeferred() const { return deferred_; }

    // Null is ignored.
    void registerOperator(PromoOperator* promoOperator);
    // The entries of the type in list order; every entry for "". Valid until
    // the next applied list.
    std::vector<const PromoEntry*> getEntries(const std::string& type) const;
    const std::vector<std::unique_ptr<PromoEntry>>& getAllEntries() const { return entries_; }
    // The entry's file whose folder and name together give the address.
    const PromoFile* findFile(const PromoEntry& entry, const std::string& url) const;
    // A promotion statistics event: "link=ENCODED" and the target's fields.
    void sendStat(const std::string& event, const std::string& link, const PromoLinkTarget* target);

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;
    // A picture of a list is in place: slots that found nothing ready look again.
    void downloadFinished(const std::string&, const std::string&) override { ++downloaded_; }
    void downloadFailed(const std::string&, const std::string&) override {}

    // "" without a server.
    const std::string& getRequestUrl() const { return requestUrl_; }
    const std::string& getJsonText() const { return jsonText_; }
    size_t getOperatorCount() const { return operators_.size(); }
    // Replies and failures of the list request so far.
    size_t getAnswerCount() const { return answers_; }
    // The downloads finished so far: a picture can become present only
    // through one of them or through a new list (which rebuilds every slot).
    uint64_t getDownloadCount() const { return downloaded_.load(); }

    // The dump section: "promo entries=N locks=N deferred=0|1", then one line
    // "  entry id=ID type=T ready=N/M" per entry (files present / files).
    std::string dumpSection() const;

    // "promo_resources/ID/VERSION/NAME".
    static std::string makeLocalPath(int32_t id, int32_t version, const std::string& filename);
    // A plain file name: no "/", "\", "..", leading "." or control character,
    // at most kMaxFileNameLength bytes.
    static bool isPlainFileName(const std::string& name);
    // Whether a text parses with a "promo" array.
    static bool hasPromoArray(const std::string& text);

    // For tests: forgets list, locks and the waiting text, builds the request
    // address again; registered operators stay.
    void resetForTesting();

private:
    PromoManager();
    ~PromoManager() = default;

    std::string buildRequestUrl() const;
    void queueRequest();
    std::string readSettings() const;
    void writeSettings();
    void parseEntries();
    void parseFiles(PromoEntry& entry) const;
    void downloadResources();
    void cleanResources(const std::vector<std::string>& keep) const;
    void removeStaleFiles(const std::string& path, const std::vector<std::string>& keep) const;
    void removeEmptyDirectories(const std::string& path) const;

    static std::atomic<bool> requestsHeld_;
    static std::atomic<PromoManager*> made_;

    std::string requestUrl_;
    std::string jsonText_;
    // The saved list's writes: one that failed is tried again, and a folder
    // made again gets the list back.
    WriteRetry settingsRetry_{"promotions"};
    WriteRegistry::Registration writes_;
    std::string deferredText_;
    bool deferred_ = false;
    bool requestPending_ = false;
    int32_t holds_ = 0;
    size_t answers_ = 0;
    std::atomic<uint64_t> downloaded_{0};
    std::vector<std::unique_ptr<PromoEntry>> entries_;
    std::vector<PromoOperator*> operators_;
};
