#pragma once

#include "core/EventListener.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// Plays the game's own video clips: reads the catalogue of clips of the
// current screen aspect, registers a screen for each clip that has one, plays
// a clip full screen when "play_video_ad" names it, and keeps the table of
// elements linked to clips from the configuration.
class VideoAdManager : public EventListener {
public:
    struct Video {
        std::string name;
        std::string layout;
        std::vector<std::string> files;
    };

    VideoAdManager() = default;
    ~VideoAdManager() override;

    // Reads the catalogue (a path below the aspect folder). Nothing happens
    // when the device shows no video ads.
    void load(const std::string& catalogPath);
    // "play_video_ad" and "event_config_file_update"; never consumes.
    bool onEvent(const Event& event) override;

    const std::map<std::string, Video>& getVideos() const { return videos_; }
    // Element name -> clip name.
    std::map<std::string, std::string> getElementTriggers() const;

private:
    void rebuildTriggers();
    void play(const std::string& path);

    std::map<std::string, Video> videos_;
    std::map<std::string, Video> elementTriggers_;
    mutable std::mutex triggersLock_;
};
