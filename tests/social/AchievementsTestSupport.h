/*
 * Gives the achievement tests their definitions, an application over temporary folders and a
 * listener that logs achievement events. An AchievementsEnvironment has to exist before an
 * AchievementsMng, because it installs the global device and application, writes the definitions
 * and creates the configuration and notifications. Tests then drive the manager and read results
 * from the save file, the notifications or an AchievementRecorder. The recorder sees only events
 * sent after its construction, so its place before or after the manager decides whether start-up
 * announcements are logged. Both globals are cleared on destruction, so two environments must not
 * overlap.
 */
#pragma once

#include "application/Application.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "social/Achievement.h"
#include "social/AchievementsMng.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

// Every id of the rule set, the streak and two package entries.
inline const std::vector<std::string>& achievementIds()
{
    static const std::vector<std::string> ids = {
        "605982", "740512", "605862", "844452", "610000", "610001", "605992", "605962", "605892", "605872",
        "605732", "605742", "605752", "605762", "605812", "605772", "605822", "605782", "605792", "605802",
        "605942", "605852", "605832", "605912", "605842", "701332", "go_to_main_game_3", "go_to_quest_1"};
    return ids;
}

inline std::string achievementDefinitions()
{
    std::string text = "<Achievements>\n";
    for (const std::string& id : achievementIds())
        text += "\t<Achievement points=\"10\" name=\"ACH_" + id + "\" desc=\"ACH_" + id + "_DESC\" openfeintid=\"" + id +
                "\" image=\"achievements/" + id + ".png\"/>\n";
    return text + "</Achievements>\n";
}

// An application over a temporary data and documents folder, with
// configuration and notification log, holding the definitions above.
class AchievementsEnvironment {
public:
    explicit AchievementsEnvironment(const std::string& definitions = achievementDefinitions())
        : device_(new NullDevice)
    {
        // The globals are set first, then the folders and definitions, and only then are the
        // configuration and notifications created over those roots.
        Device::setInstance(device_);
        Application::setInstance(&application_);
        application_.setDataRoot(dir_.path());
        application_.setDocumentsRoot(dir_.file("documents"));
        std::filesystem::create_directories(dir_.file("documents"));
        dir_.write("data/achievements.xml", definitions);
        application_.createConfig();
        application_.createNotifications();
    }
    ~AchievementsEnvironment()
    {
        // Runs before the members are destroyed, so the global never points to a dead application.
        // The temporary folder is declared first and therefore goes last.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    AchievementsEnvironment(const AchievementsEnvironment&) = delete;
    AchievementsEnvironment& operator=(const AchievementsEnvironment&) = delete;

    // Links the data folder of a fixture bundle (its packages) with the
    // definitions beside them and loads the game flow.
    void useGameData(const std::string& fixture)
    {
        std::filesystem::create_directories(dir_.file("data"));
        // Linking throws if the name is already taken, so a fixture may not bring its own
        // achievements.xml, and this can be called only once per environment with the same
        // fixture.
        for (const auto& entry : std::filesystem::directory_iterator(fixture))
            std::filesystem::create_symlink(entry.path(), dir_.file("data/" + entry.path().filename().string()));
        application_.getGameFlow()->load();
    }
    void writeDefinitions(const std::string& text) { dir_.write("data/achievements.xml", text); }
    // Uses the manager's own file name constant, so the tests follow if the name changes.
    std::string savePath() const { return dir_.file(std::string("documents/") + AchievementsMng::kSaveFile); }
    std::string saved() const { return TempDir::read(savePath()); }
    void writeSave(const std::string& text) const { dir_.write(std::string("documents/") + AchievementsMng::kSaveFile, text); }

    Application& application() { return application_; }
    NullDevice& device() { return *device_; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    NullDevice* device_;
    Application application_;
};

// The "event_achievement" deliveries: id, done flag and name at the time.
class AchievementRecorder : public EventListener {
public:
    // Holds copies, not a pointer to the achievement, so an entry keeps the state at delivery even
    // when the achievement changes later.
    struct Seen {
        std::string id;
        bool done = false;
        std::string name;
    };
    AchievementRecorder() { subscribe(kEventAchievement); }
    bool onEvent(const Event& event) override
    {
        // Events without an Achievement object are skipped rather than recorded as empty entries.
        if (const Achievement* achievement = event.data.object<Achievement>())
            seen.push_back({achievement->id, achievement->done, achievement->name});
        return false;
    }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (const Seen& one : seen)
            out.push_back(one.id);
        return out;
    }
    std::vector<Seen> seen;
};
