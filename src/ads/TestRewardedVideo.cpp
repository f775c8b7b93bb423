/*
 * Plays a timed panel on the host overlay and reports its end once. play stamps the start with the
 * monotonic clock, so update has to be given times from that same clock; the first one at or past
 * the length finishes the item and runs the callback.
 */
#include "ads/TestRewardedVideo.h"

#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"

#include <memory>

TestRewardedVideo::TestRewardedVideo(std::string tag, bool watched, uint64_t nowMicros, Ended ended)
    : tag_(std::move(tag)), watched_(watched), startedAt_(nowMicros), ended_(std::move(ended))
{
}

TestRewardedVideo* TestRewardedVideo::play(const std::string& tag, bool watched, Ended ended)
{
    // The overlay takes ownership; the returned pointer does not own the item.
    return static_cast<TestRewardedVideo*>(HostOverlay::instance().push(
        std::make_unique<TestRewardedVideo>(tag, watched, HostClock::monotonicMicros(), std::move(ended))));
}

void TestRewardedVideo::update(uint64_t nowMicros)
{
    if (isFinished() || nowMicros < startedAt_ + kLengthMicros)
        return;
    // Finished before the callback runs, so an update made from inside it stops at the guard
    // above.
    finish();
    Ended ended = std::move(ended_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    ended_ = nullptr;
    if (ended)
        ended(tag_, watched_);
}

void TestRewardedVideo::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 1.0f);
    // Positions are points times scale: 400 points at scale 2 with a text 300 wide put its left
    // edge at 250.
    float width = overlay.textWidth(kText, scale);
    overlay.drawText(kText, (widthPoints * scale - width) * 0.5f, heightPoints * scale * 0.5f, scale, 1.0f, 1.0f);
}

std::string TestRewardedVideo::dumpLine() const
{
    return "ad_video tag=" + tag_ + " state=" + (isFinished() ? "ended" : "playing");
}
