#pragma once

namespace skel {

class Animation;

// An animation playing, or queued, on a track.
class TrackEntry {
public:
    const Animation* animation = nullptr;
    bool loop = false;
    // Seconds since it began (it begins at 0).
    double time = 0.0;
    // The time of the last update; below 0 before the first.
    double lastTime = -1.0;
    // For a queued entry: seconds after the previous entry began (an entry on
    // an empty track: seconds from when it was queued).
    float delay = 0.0f;
};

} // namespace skel
