#pragma once

#include "ads/FeaturedBanner.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "resources/ofxHttpEventListener.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The featured banners: the list from the server's start reply, kept with the
// player's last tap on each in the documents file "feature.xml" (the packaged
// "featured/feature.xml" when that gives none), shown one after another in
// priority order; a tapped banner rests a day. Pictures given as web
// addresses are downloaded into the documents folder. Main thread only.
class FeaturedManager : public ofxHttpEventListener {
public:
    static constexpr const char* kFileName = "feature.xml";
    static constexpr uint64_t kRestSeconds = 86400;

    FeaturedManager();
    virtual ~FeaturedManager();

    void setFilePath(const std::string& path) { filePath_ = path; }
    const std::string& getFilePath() const { return filePath_; }
    // Reads the file; an unreadable one leaves the list as it is.
    void load();
    // The "banner" elements inside "Banners", inside "result" or at the top level.
    void parse(const std::string& text, bool withClicks);
    // One line per banner in show order; attribute values escaped. A failed
    // write is tried again through the write registry.
    void save();
    bool isEmpty() const { return order_.empty(); }

    // The next banner not tapped within a day and not broken, its picture as
    // a local path; an empty banner when there is none.
    FeaturedBanner nextBanner();
    // A tap on the banner handed out last; stored in the documents file.
    void markClicked();
    // The banner handed out last could not show its picture.
    void markBroken();

    void startDownloads();
    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse&) override {}

    const std::vector<std::string>& getOrder() const { return order_; }
    const FeaturedBanner* find(const std::string& id) const;
    // Requested address -> listed address.
    std::map<std::string, std::string> getPending() const;
    // For tests: where requests go instead of the HTTP client.
    void setRequestSinkForTesting(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    // The banner's picture as a local path: a web address gives the documents
    // path of its name (scaled), anything else the resolution path.
    static std::string localImagePath(const std::string& image);

private:
    void queue(const std::string& url);

    std::string filePath_;
    std::map<std::string, FeaturedBanner> banners_;
    std::vector<std::string> order_;
    size_t cursor_ = 0;
    std::map<std::string, std::string> pending_;
    mutable std::mutex pendingLock_;
    FeaturedBanner* handedOut_ = nullptr;
    std::function<void(const std::string&)> sink_;
    WriteRetry saveRetry_{"featured banners"};
    WriteRegistry::Registration writes_;
};
