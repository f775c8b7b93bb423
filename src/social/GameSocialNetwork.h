#pragma once

#include "core/EventListener.h"

#include <cstdint>
#include <functional>
#include <string>

// The platform's achievement and leaderboard service as the game reaches it:
// five events, each turned into one operation. Events arrive on the sending
// thread (the start-up announcement from the set-up thread).
class GameSocialNetwork : public EventListener {
public:
    static constexpr const char* kZuzaverurBoard = "500202";
    static constexpr const char* kZarovudaBoard = "500212";

    // The data of a plain "event_gamecenter_connect": what the sender runs
    // once connected.
    struct Completion {
        std::function<void(bool connected)> done;
    };

    GameSocialNetwork();
    ~GameSocialNetwork() override;
    GameSocialNetwork(const GameSocialNetwork&) = delete;
    GameSocialNetwork& operator=(const GameSocialNetwork&) = delete;

    bool onEvent(const Event& event) override;
    // Nothing by default.
    virtual void connect(Completion* completion);
    // Whether the player is signed in to the service; the platform's service
    // keeps the player signed in, so true unless a network says otherwise.
    virtual bool isSignedIn() const { return true; }
    virtual void reportAchievement(const std::string& id, float percent) = 0;
    virtual void reportScore(int64_t score, const std::string& board) = 0;
    virtual void showAchievements() = 0;
    // An empty board shows every board.
    virtual void showLeaderboard(const std::string& board) = 0;

    // A mini-game's type stands for its board; any other text is the board.
    static std::string boardOf(const std::string& name);
};
