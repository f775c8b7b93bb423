#pragma once

#include "platform/host/HostOverlayItem.h"

#include <cstdint>
#include <functional>
#include <string>

// Stand-in for a network's incentivised video until the advertising
// subsystem lands: a modal black panel over the game that reads "Test video:
// no ad is shown" and ends by itself after one second, reporting whether the
// video counts as watched.
class TestRewardedVideo : public HostOverlayItem {
public:
    static constexpr uint64_t kLengthMicros = 1000000;
    static constexpr const char* kText = "Test video: no ad is shown";

    using Ended = std::function<void(const std::string& tag, bool watched)>;

    TestRewardedVideo(std::string tag, bool watched, uint64_t nowMicros, Ended ended);
    // Puts a video on the host overlay (main thread).
    static TestRewardedVideo* play(const std::string& tag, bool watched, Ended ended);

    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

    const std::string& getTag() const { return tag_; }

private:
    std::string tag_;
    bool watched_;
    uint64_t startedAt_;
    Ended ended_;
};
