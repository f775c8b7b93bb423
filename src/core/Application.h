#pragma once

#include "core/MessageQueue.h"
#include "core/SchedulerTime.h"
#include "core/StringStringProperty.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"

#include <cstdint>
#include <memory>
#include <string>

class Commodity;
class Config;
class GameFlow;
class NotificationMng;

// The one application object: owns the managers, hands them out by getters and
// knows the data and documents folders.
class Application : public StringStringProperty {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process-wide object; null until the shell installs it. Installing does
    // not delete a previous object.
    static Application* instance();
    static void setInstance(Application* application);

    // Roots are kept without trailing "/".
    void setDocumentsRoot(const std::string& path);
    void setDataRoot(const std::string& path);

    // The data root followed by the path, with a "/" put in front of it unless
    // it is empty or already begins with "/" or "\".
    std::string getDataPath(const std::string& relative) const;
    // The documents root and the path joined with exactly one "/".
    std::string getDocumentsPath(const std::string& relative) const;
    const std::string& getDocumentsRoot() const { return documentsRoot_; }
    // The data path of an image of a resolution class; empty while no image cache exists.
    std::string getResolutionPath(const std::string& relative, int resolutionClass) const;
    // The data path below the chosen aspect folder.
    std::string getAspectPath(const std::string& relative) const;

    // Wall-clock seconds, taken at construction and then once per frame.
    int64_t getCurrentTime() const { return currentTime_; }
    Config* getConfig() const { return config_; }
    GameFlow* getGameFlow() const { return gameFlow_.get(); }
    MessageQueue& getMessageQueue() { return messages_; }
    SchedulerTime& getScheduler() { return scheduler_; }
    // The sound effects and voice lines, and the music; never null.
    SoundManager* getSoundManager() { return &sounds_; }
    MusicManager* getMusicManager() { return &music_; }
    // The good registered under the name; null while no goods exist.
    Commodity* getCommodity(const std::string& name) const;
    // The in-game notification log; null until set-up creates it.
    NotificationMng* getNotificationMng() const { return notifications_.get(); }
    // Creates the notification log unless it exists.
    void createNotifications();

    // Replaces the configuration store by a new one with every default, the
    // bundle file "data/config.txt" and the user file "config.txt" of the
    // documents folder, and loads it.
    void createConfig();

private:
    Config* config_ = nullptr;
    MessageQueue messages_;
    std::string documentsRoot_;
    std::string dataRoot_;
    int64_t currentTime_ = 0;
    std::string aspectFolder_;
    SchedulerTime scheduler_;
    SoundManager sounds_;
    MusicManager music_;
    std::unique_ptr<NotificationMng> notifications_;
    // After the scheduler: the game flow's light timer leaves it when destroyed.
    std::unique_ptr<GameFlow> gameFlow_;
};
