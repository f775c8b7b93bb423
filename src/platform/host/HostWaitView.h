#pragma once

#include "core/Trackable.h"
#include "core/WeakRef.h"

#include <cstdint>

class IOSWaitScreenDelegate;

// The view of a platform wait screen, owned by the host overlay: the whole
// window in black at half opacity with a grey spinner of twelve spokes that
// turns once a second in its centre. Hiding fades it out over half a second of
// the host clock; the overlay then removes it and tells the delegate, if that
// still exists. Main thread only.
class HostWaitView : public Trackable {
public:
    static constexpr uint64_t kFadeMicros = 500000;
    static constexpr int kSpokes = 12;

    HostWaitView(IOSWaitScreenDelegate* delegate, uint64_t nowMicros);

    // Starts the fade at the host clock's time; nothing when already fading.
    void startFade();
    bool isFading() const { return fading_; }
    // 1 until the fade starts, then down to 0 at its end.
    float getAlpha(uint64_t nowMicros) const;
    bool isFinished(uint64_t nowMicros) const;
    // The spoke that is brightest at that time (0..11, one step a twelfth of a second).
    int getLeadingSpoke(uint64_t nowMicros) const;
    // Main thread, GL current, pixel projection with the origin at the top left.
    void draw(int width, int height, uint64_t nowMicros) const;
    // Tells the delegate the view is gone.
    void notifyRemoved();

private:
    WeakRef<IOSWaitScreenDelegate> delegate_;
    uint64_t shownMicros_ = 0;
    uint64_t fadeMicros_ = 0;
    bool fading_ = false;
};
