#pragma once

#include "Spine/runtime/KeyedEvent.h"
#include "Spine/runtime/TrackEntry.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skel {

class AnimationStateData;
class Skeleton;

// Plays animations on track 0 (other track numbers are ignored): a current
// entry and a queue, applied over the setup pose.
class AnimationState {
public:
    enum class EventType { Start, End, Complete, Event };
    // Called for starts, ends, loop completions and keyed events (`event` is
    // null for the first three).
    using Listener = std::function<void(AnimationState& state, int track, EventType type, const KeyedEvent* event)>;

    explicit AnimationState(const AnimationStateData& data);

    void update(float delta);
    void apply(Skeleton& skeleton) const;

    // Null when the track is not 0 or the animation is unknown.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    // The current entry of the track, or null.
    const TrackEntry* getCurrent(int track) const;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    void* rendererObject = nullptr;

private:
    void start(const TrackEntry& entry);
    void end();
    // Advances the current entry by `delta` seconds, firing its events.
    void advance(float delta);
    void notify(EventType type, const KeyedEvent* event);

    const AnimationStateData* data_;
    std::optional<TrackEntry> current_;
    std::deque<TrackEntry> queue_;
    // Seconds the track has been empty with an entry queued.
    float idle_ = 0.0f;
    Listener listener_;
    std::vector<KeyedEvent> fired_;
};

} // namespace skel
