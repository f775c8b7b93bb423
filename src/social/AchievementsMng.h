#pragma once

#include "core/EventListener.h"
#include "core/IReload.h"
#include "core/TimerListener.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "model/Game.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Achievement;
class SchedulerTime;

// The player's local achievements: the definitions of the bundle file
// "data/achievements.xml", the progress kept in the documents file
// "achievements_save.xml", and the unlock every other part goes through.
//
// Every unlock is sent as "event_achievement" (sender the manager, data the
// `Achievement`), posted as a social action, added to the notification log
// and saved. Rule checks ("event_check_achievement", "mana_subtracted",
// "event_inapp_buy") run a fresh "achievements_checker" from the object
// factory; the discovery streak and the next-episode steps are built in. A
// 5-second timer finishes delayed unlocks and writes the save file again
// after a failed write.
//
// Made on the set-up thread; everything after that (events, timer, screens,
// the cloud save) on the main thread. No lock.
class AchievementsMng : public EventListener, public TimerListener, public IReload {
public:
    static constexpr const char* kDefinitionsFile = "data/achievements.xml";
    static constexpr const char* kSaveFile = "achievements_save.xml";
    static constexpr const char* kCheckerName = "achievements_checker";
    static constexpr const char* kStreakAchievement = "701332";
    static constexpr float kTimerSeconds = 5.0f;

    using Map = std::map<std::string, std::unique_ptr<Achievement>>;

    // Reads the definitions and the progress, announces every achievement and
    // subscribes its events. The timer starts with `startTimer`.
    AchievementsMng();
    ~AchievementsMng() override;
    AchievementsMng(const AchievementsMng&) = delete;
    AchievementsMng& operator=(const AchievementsMng&) = delete;

    // Runs the 5-second timer on the scheduler (main thread); the manager
    // cancels it when it goes.
    void startTimer(SchedulerTime& scheduler);

    // Unlocks the achievement, or with a non-zero delay only arms its
    // countdown. An unknown or done id changes nothing.
    void unlock(const std::string& id, int32_t delay = 0);
    bool isDone(const std::string& id) const;
    Achievement* find(const std::string& id) const;
    const Map& getAchievements() const { return achievements_; }
    // Locks every achievement again (delays stay) and saves.
    void resetAll();
    // Sends "event_achievement" once for every done achievement, in id order.
    void announceDone();
    // Reads everything again (after a restored save) and announces it.
    void reload() override;
    // Writes the save file unless its text equals the last one written. A
    // failed write is logged once; the progress waits in memory.
    void saveProgress();
    // Writes the save file again when its last write failed and the pause
    // after that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    // Runs the rule set with the key over copies of the current game's sets.
    void runChecker(const std::string& key);

    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;

    // The save file's text for the achievements as they are now.
    std::string progressText() const;

private:
    void loadDefinitions();
    void loadProgress();
    void announceAll();
    void finishUnlock(Achievement& achievement);
    void addNotification(const Achievement& achievement);
    void countDiscovery();
    std::string savePath() const;

    Map achievements_;
    SchedulerTime* scheduler_ = nullptr;
    std::string lastWritten_;
    WriteRetry saveRetry_{"achievements"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
