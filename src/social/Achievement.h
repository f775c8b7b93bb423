#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// One achievement: its definition from "data/achievements.xml" and the
// player's progress from the documents folder's save file. The id is the
// achievement's key everywhere (the manager's map, the rule set, the game
// network, the social actions, the save file).
class Achievement {
public:
    static constexpr const char* kLockImage = "/achievements/lock_achievement.png";

    Achievement() = default;
    virtual ~Achievement();

    // A definition from an "Achievement" element: "points" (0 when missing),
    // "name", "desc", "openfeintid", "image" (empty when missing).
    void readDefinition(const TiXmlElement& element);
    // The progress from a save file's "Achievement" element: "done" and
    // "animationComplete" (non-zero is true, missing false), "dt" (0 when missing).
    void readProgress(const TiXmlElement& element);
    // Appends this achievement's save element to `parent`.
    void writeProgress(TiXmlElement& parent) const;

    // The picture once unlocked, the lock picture before.
    std::string getShownImage() const;

    bool done = false;
    // The unlock notification was added to the notification log.
    bool notified = false;
    int32_t points = 0;
    std::string name;
    std::string desc;
    std::string id;
    std::string image;
    // What the game network is told: always complete.
    float percent = 100.0f;
    // Seconds left before a delayed unlock; 0 means none.
    int32_t delay = 0;
};
