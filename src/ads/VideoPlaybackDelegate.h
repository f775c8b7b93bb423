#pragma once

#include "core/EventListener.h"
#include "core/Trackable.h"

// The listener of one movie playback (not owned by the device, which links to
// it weakly through ServiceHooks): told when the movie starts and when it ends.
class VideoPlaybackDelegate : public EventListener, public virtual Trackable {
public:
    ~VideoPlaybackDelegate() override = default;

    bool onEvent(const Event& event) override;
    virtual void onVideoStarted() {}
    // closedByUser: the player closed the movie before its end.
    virtual void onVideoFinished(bool closedByUser) { (void)closedByUser; }
};
