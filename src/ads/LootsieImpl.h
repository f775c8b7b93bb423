#pragma once

#include "core/EventListener.h"
#include "core/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class EventValue;
class RewardsClient;

// The bridge between the game and the rewards platform's client: reports
// reached achievements, follows the player's point balance and opens the
// rewards screen ("Lootsie") on request. Inactive without the bundle's
// "LootsieKey", and never active for the paid game on "IPAD". Main thread only.
class LootsieImpl : public EventListener, public Singleton<LootsieImpl> {
public:
    using ClientMaker = std::function<std::unique_ptr<RewardsClient>()>;
    // Reads the data of "event_achievement" (the achievement record of the
    // layer that owns the achievements): its id and whether it is done; false
    // when the data is no achievement. Installed by the application; without
    // one, achievement events report nothing.
    using AchievementReader = bool (*)(const EventValue& data, std::string& id, bool& done);
    static void setAchievementReader(AchievementReader reader);
    // Replaces the house client (null restores it); takes effect at start.
    static void setClientMaker(ClientMaker maker);

    LootsieImpl();
    ~LootsieImpl() override;

    // Once: starts the client with the bundle's key and listens.
    void start();
    // Each frame, last: opens the rewards screen when asked and active.
    void update();
    bool isActive() const;
    void setPoints(int64_t points);
    int64_t getPoints() const { return points_; }
    // Shows or hides the platform's page in a rectangle of design units; the
    // client gets it in window points (window pixels over the screen's scale).
    void showRewardPage(bool visible, float x, float y, float width, float height);
    bool isRewardPageHidden() const { return !rewardPageVisible_; }
    std::string userEmail() const;
    // Achievement id -> points, as the platform lists them; empty before start.
    std::map<std::string, std::string> getAchievementPoints() const;
    // Reports a reached achievement to the platform (when active).
    void reportAchievement(const std::string& id);

    bool onEvent(const Event& event) override;

    bool isStarted() const { return started_; }
    RewardsClient* getClient() const { return client_.get(); }
    // Back to the state before start (the client goes); for tests.
    void reset();

private:
    void refreshPoints();

    bool showRequested_ = false;
    int64_t points_ = 0;
    bool started_ = false;
    bool rewardPageVisible_ = false;
    std::unique_ptr<RewardsClient> client_;
    std::shared_ptr<LootsieImpl*> self_;
};
