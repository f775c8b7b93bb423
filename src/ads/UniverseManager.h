#pragma once

#include "ads/UniverseGame.h"
#include "core/WeakRef.h"
#include "resources/ofxHttpEventListener.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class UniverseManagerListener;

// The games showcase: a record per showcase key ("uni_game1" ...) read from
// the configuration when "universe_baners" names the keys, else from the
// packaged "universe/universe.json" of the screen aspect (line 1 the ids, then
// one order line per key, then one game line per key). Pictures given as web
// addresses are downloaded into the documents folder, the scaled variant
// first; listeners hear of every stored picture. Main thread only.
class UniverseManager : public ofxHttpEventListener {
public:
    static constexpr const char* kPackagedFile = "universe/universe.json";

    UniverseManager() = default;
    virtual ~UniverseManager() = default;

    // Reads every text again and rebuilds the records.
    void load();
    // Queues the pictures not stored yet (once per address).
    void startDownloads();
    // A copy of the key's record (an empty valid one is made for an unknown
    // key) with its downloaded pictures as documents paths.
    UniverseGame getGame(const std::string& key);

    void addListener(UniverseManagerListener* listener);
    void removeListener(UniverseManagerListener* listener);
    size_t getListenerCount() const;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse&) override {}

    // The bundle's link of that dotted key when there is one, else the text.
    static std::string resolveClickUrl(const std::string& text);
    // The documents path of the scaled name when that file exists, else of
    // the plain name; empty for a name that is not a picture name.
    static std::string localImagePath(const std::string& url);
    static bool areBothFilesMissing(const std::string& url);

    const std::vector<std::string>& getIds() const { return ids_; }
    std::set<std::string> getPending() const;
    // For tests: where requests go instead of the HTTP client.
    void setRequestSinkForTesting(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    void readFromConfig(const std::string& idsText);
    void readFromFile();
    void readIds(const std::string& idsText);
    void parseGames();
    void parseOrders();
    void applyOrders();
    void queue(const std::string& url);

    std::map<std::string, UniverseGame> games_;
    std::vector<std::string> ids_;
    std::vector<std::string> gameTexts_;
    std::vector<std::string> orderTexts_;
    std::set<std::string> pending_;
    mutable std::mutex pendingLock_;
    std::vector<WeakRef<UniverseManagerListener>> listeners_;
    std::function<void(const std::string&)> sink_;
};
