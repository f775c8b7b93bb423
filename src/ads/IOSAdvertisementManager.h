#pragma once

#include "core/EventListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IOSAdvertiser;
class IOSAdvertisementManagerAddon;

// The one object through which the game reaches its advertising and
// offer-wall networks. It stays inert until the first configuration request
// has ended ("event_config_file_update"); then it creates the adapters, shows
// the automatic ads its rules allow, turns reward-for-ad clicks into tagged
// videos and answers whether a video is available. Main thread only.
class IOSAdvertisementManager : public EventListener {
public:
    IOSAdvertisementManager();
    ~IOSAdvertisementManager() override;
    IOSAdvertisementManager(const IOSAdvertisementManager&) = delete;
    IOSAdvertisementManager& operator=(const IOSAdvertisementManager&) = delete;

    // The installed manager, or null.
    static IOSAdvertisementManager* instance();
    // Installs the manager (not owned; null removes it) and makes it the
    // device's answer to whether a video is available.
    static void install(IOSAdvertisementManager* manager);

    // Creates (or refetches) the adapter of a network; ignored before
    // initialisation or for an empty name.
    void addAdvertiser(const std::string& name, bool videoSource = false);
    bool isOfferWallAvailable(const std::string& name);
    void showOfferWall(const std::string& name);
    int pendingReward(const std::string& name, bool& active);
    void consumeReward(const std::string& name);
    // Shows a video of that network when it exists, then always sends
    // "event_ads_button_press" with the tag.
    void showVideo(const std::string& name, const std::string& tag);
    bool isAnyVideoAvailable();
    // The application returned to the foreground.
    void resume();
    // Named links the manager opens itself: none.
    bool handleLink(const std::string& name);

    bool onEvent(const Event& event) override;

    bool isInitialised() const { return initialised_; }
    uint64_t getReactionCount() const { return reactionCount_; }
    IOSAdvertiser* getAdvertiser(const std::string& name) const;
    std::vector<std::string> getAdvertiserNames() const;

    // The automatic ad rules: on a return to the game or the play menu (A),
    // on the return from the reaction screen (B).
    bool allowsReturnAd() const;
    bool allowsReactionReturnAd() const;
    // Where the rules read the number of opened elements of the main game
    // chain; the game flow's count by default (null restores it).
    void setOpenedElementsCounter(std::function<int64_t()> counter) { openedCounter_ = std::move(counter); }

    // The [min, max] ranges of opened elements in which the return ad may show.
    static std::vector<std::pair<int64_t, int64_t>> parseRanges(const std::string& text);

private:
    void initialise();
    void showAutomaticVideo();
    bool interstitialsAllowed() const;
    void countReaction();
    void tryReactionInterstitial();
    void onLayoutChanged(const Event& event);
    void storeLastShow();
    // The rules' shared tail: no recent purchase press, ads on and the
    // timeout since the last one passed.
    bool timeRulesAllow() const;
    int64_t openedElements() const;

    bool initialised_ = false;
    bool restartPending_ = false;
    uint64_t reactionCount_ = 0;
    std::map<std::string, std::unique_ptr<IOSAdvertiser>> advertisers_;
    std::string currentLayoutName_;
    std::unique_ptr<IOSAdvertisementManagerAddon> addon_;
    std::function<int64_t()> openedCounter_;
};
