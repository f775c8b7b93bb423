/*
 * Plays one current animation with a queue behind it and reports starts, ends, completions and
 * keyed events to a listener. An update moves time on, splits it where a queued entry takes over,
 * and fires the events passed on the way; apply then poses the skeleton at the current time. An
 * entry's time keeps growing across loops and is folded into the duration only for sampling.
 */
#include "Spine/runtime/AnimationState.h"

#include "Spine/runtime/AnimationStateData.h"
#include "Spine/runtime/Skeleton.h"
#include "Spine/runtime/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {

// More loops than this in one update fire the events of the last ones only.
constexpr int kMaxLoopsPerUpdate = 64;

} // namespace

// Only the address is kept, so the state data must outlive this object.
AnimationState::AnimationState(const AnimationStateData& data) : data_(&data)
{
    fired_.reserve(8);
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop)
{
    const Animation* animation = data_->getSkeletonData().findAnimation(name);
    if (track != 0 || animation == nullptr)
        return nullptr;
    queue_.clear();
    if (current_)
        end();
    TrackEntry entry;
    entry.animation = animation;
    entry.loop = loop;
    start(entry);
    return &*current_;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay)
{
    const Animation* animation = data_->getSkeletonData().findAnimation(name);
    if (track != 0 || animation == nullptr)
        return nullptr;
    if (!std::isfinite(delay))
        delay = 0.0f;
    // A delay counts from the start of the entry just ahead: the last queued one, else the current
    // one.
    const TrackEntry* previous = !queue_.empty() ? &queue_.back() : (current_ ? &*current_ : nullptr);
    TrackEntry entry;
    entry.animation = animation;
    entry.loop = loop;
    // A positive delay is used as given, while zero or less counts back from the end of the
    // previous animation: a duration of 2 with -0.5 starts at 1.5.
    if (previous == nullptr)
        entry.delay = std::max(0.0f, delay);
    else if (delay > 0.0f)
        entry.delay = delay;
    else
        entry.delay = std::max(0.0f, previous->animation->duration + delay);
    if (previous == nullptr)
        idle_ = 0.0f;
    queue_.push_back(entry);
    // The pointer holds only while the entry is queued, since the handover copies it into the
    // current entry.
    return &queue_.back();
}

void AnimationState::clearTrack(int track)
{
    if (track != 0)
        return;
    queue_.clear();
    if (current_)
        end();
}

const TrackEntry* AnimationState::getCurrent(int track) const
{
    return track == 0 && current_ ? &*current_ : nullptr;
}

void AnimationState::start(const TrackEntry& entry)
{
    current_ = entry;
    current_->time = 0.0f;
    // Starting below 0 lets the first advance include a key at 0.
    current_->lastTime = -1.0f;
    notify(EventType::Start, nullptr);
}

void AnimationState::end()
{
    notify(EventType::End, nullptr);
    current_.reset();
}

void AnimationState::update(float delta)
{
    if (!std::isfinite(delta) || delta < 0.0f)
        return;
    if (!current_) {
        if (queue_.empty())
            return;
        idle_ += delta;
        if (idle_ < queue_.front().delay)
            return;
        // Time beyond the delay goes to the new entry: a delay of 1 with 1.2 seconds waited leaves
        // 0.2 to play.
        delta = idle_ - queue_.front().delay;
        idle_ = 0.0f;
        TrackEntry next = queue_.front();
        queue_.pop_front();
        start(next);
    }
    // Hand over to queued entries whose start falls within this update.
    while (!queue_.empty() && current_->time + delta >= queue_.front().delay) {
        // The outgoing entry plays just up to the handover, so its last events fire before End. At
        // time 1.5 with a delta of 1 and a delay of 2, it gets 0.5 and the next entry gets the
        // other 0.5. The clamp covers an entry queued after its start time had passed.
        float used = static_cast<float>(std::max(0.0, queue_.front().delay - current_->time));
        advance(used);
        delta -= used;
        TrackEntry next = queue_.front();
        queue_.pop_front();
        end();
        start(next);
    }
    advance(delta);
}

void AnimationState::advance(float delta)
{
    TrackEntry& entry = *current_;
    const Animation& animation = *entry.animation;
    double from = entry.lastTime;
    double to = entry.time + delta;
    entry.time = to;
    entry.lastTime = to;
    // Without a listener time still moves on, and the events passed are dropped, not saved for
    // later.
    if (!listener_)
        return;
    fired_.clear();
    float duration = animation.duration;
    if (!entry.loop || duration <= 0.0f) {
        animation.collectEvents(data_->getSkeletonData(), static_cast<float>(from),
            static_cast<float>(std::min(to, static_cast<double>(std::max(duration, 0.0f)))), fired_);
        // True only in the update that crosses the end, so Complete fires once although time runs
        // on past the duration.
        bool completed = from < duration && to >= duration;
        for (const KeyedEvent& event : fired_)
            notify(EventType::Event, &event);
        if (completed)
            notify(EventType::Complete, nullptr);
        return;
    }
    // Looping: the span (from, to] unrolled over the loops it touches.
    long long firstLoop = from < 0.0 ? 0 : static_cast<long long>(std::floor(from / duration));
    long long lastLoop = static_cast<long long>(std::floor(to / duration));
    if (lastLoop - firstLoop > kMaxLoopsPerUpdate)
        firstLoop = lastLoop - kMaxLoopsPerUpdate;
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
        double base = static_cast<double>(loop) * duration;
        // A loop entered in this update includes its key at 0.
        float localFrom = from >= base ? static_cast<float>(from - base) : -1.0f;
        float localTo = static_cast<float>(std::min(to - base, static_cast<double>(duration)));
        fired_.clear();
        animation.collectEvents(data_->getSkeletonData(), localFrom, localTo, fired_);
        for (const KeyedEvent& event : fired_)
            notify(EventType::Event, &event);
        if (from < base + duration && to >= base + duration)
            notify(EventType::Complete, nullptr);
    }
}

void AnimationState::apply(Skeleton& skeleton) const
{
    // Bone timelines add to the pose, so without this reset each frame would pile onto the last.
    skeleton.setToSetupPose();
    if (!current_)
        return;
    const TrackEntry& entry = *current_;
    const Animation& animation = *entry.animation;
    double time = entry.time;
    if (entry.loop && animation.duration > 0.0f)
        time = std::fmod(time, static_cast<double>(animation.duration));
    else
        time = std::min(time, static_cast<double>(animation.duration));
    animation.apply(skeleton, static_cast<float>(time));
}

// The event points into the reused fired_ list, so a listener must copy whatever it wants to keep.
void AnimationState::notify(EventType type, const KeyedEvent* event)
{
    if (listener_)
        listener_(*this, 0, type, event);
}

} // namespace skel
