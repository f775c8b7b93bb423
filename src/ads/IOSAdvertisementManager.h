#pragma once

#include "core/EventListener.h"

#include <string>

// Stand-in for the ad manager until the advertising subsystem lands. It
// answers the presence requests of the incentivised-video placements and
// plays one local test video (`TestRewardedVideo`) for the glow and chest
// requests. The environment setting ZEMBLE_ORIN_REWARDED_VIDEO chooses the
// outcome: "ok" (the default) the video is ready and counts as watched,
// "fail" it is ready but fails, "none" no video is ever ready. Each video
// ends with the trace line "ad video TAG ok|failed" and the answer events.
// Main thread only.
class IOSAdvertisementManager : public EventListener {
public:
    enum class VideoMode { Ok, Fail, None };

    // The one manager, created on first use with the environment's mode.
    static IOSAdvertisementManager& instance();
    // Creates the manager and makes it the device's answer to whether a video
    // is ready.
    static void install();
    static VideoMode modeFromEnvironment();

    void setMode(VideoMode mode) { mode_ = mode; }
    VideoMode getMode() const { return mode_; }
    // A video can be shown: the mode allows it and the program has set up.
    bool isVideoReady() const;

    // Answers "EVENT_AD_PRESENCE_REQUEST" (consumed), "event_ad_glow_clicked"
    // and "event_ad_chest_clicked".
    bool onEvent(const Event& event) override;
    // Starts the test video for a tag; false when none is ready.
    bool playVideo(const std::string& tag);
    // The end of a video: the trace line and the answer events of its tag.
    void videoEnded(const std::string& tag, bool watched);

private:
    IOSAdvertisementManager();

    VideoMode mode_ = VideoMode::Ok;
};
