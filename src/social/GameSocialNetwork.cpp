/*
 * Turns five game events into calls on the platform's achievement and leaderboard operations,
 * which a subclass supplies. The constructor subscribes and the destructor ends the subscriptions;
 * in between, onEvent picks the operation by event name and checks the data it needs first.
 * Nothing is remembered from one event to the next.
 */
#include "social/GameSocialNetwork.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/JEvent.h"
#include "core/Json.h"
#include "social/Achievement.h"

#include <vector>

GameSocialNetwork::GameSocialNetwork()
{
    for (const std::string* name : {&kEventAchievement, &kEventGamecenterOpen, &kEventGamecenterLeaderboardOpen,
                                    &kEventGamecenterReportScore, &kEventGamecenterConnect})
        subscribe(*name);
}

GameSocialNetwork::~GameSocialNetwork()
{
    unsubscribeAll();
}

void GameSocialNetwork::connect(Completion* /*completion*/) {}

std::string GameSocialNetwork::boardOf(const std::string& name)
{
    if (name == "zuzaverur")
        return kZuzaverurBoard;
    if (name == "zarovuda")
        return kZarovudaBoard;
    return name;
}

bool GameSocialNetwork::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == kEventAchievement) {
        const Achievement* achievement = event.data.object<Achievement>();
        // Progress on an achievement that is not done is dropped, whatever its percent.
        if (achievement != nullptr && achievement->done)
            reportAchievement(achievement->id, achievement->percent);
    } else if (name == kEventGamecenterOpen) {
        showAchievements();
    } else if (name == kEventGamecenterLeaderboardOpen) {
        const std::vector<std::string>* list = event.data.list();
        // Without a list, or with an empty one, the empty name passes through boardOf unchanged.
        showLeaderboard(boardOf(list != nullptr && !list->empty() ? list->front() : std::string()));
    } else if (name == kEventGamecenterReportScore) {
        if (Json* json = event.data.json()) {
            const std::string board = json->get("name").asString();
            if (!board.empty())
                reportScore(json->get("score").asInt(), board);
        }
    } else if (name == kEventGamecenterConnect) {
        // One event name has two meanings: a JEvent opens the achievements, a plain event
        // connects.
        if (dynamic_cast<const JEvent*>(&event) != nullptr)
            showAchievements();
        else
            connect(event.data.object<Completion>());
    }
    return false;
}
