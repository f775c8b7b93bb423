#pragma once

#include <cstdint>
#include <string>

class HostOverlay;

// One item of the host's stack over the game (an alert, the web panel, a
// movie). A modal item takes every touch and the back key while it is the top
// modal one. Coordinates are window points, the origin at the top left.
class HostOverlayItem {
public:
    virtual ~HostOverlayItem() = default;
    enum class Touch { Down, Move, Up, Cancel };
    virtual bool isModal() const { return true; }
    // Whether the item hides the whole window: the game's frame below is
    // then drawn into a single pixel (its draw steps still run).
    virtual bool coversWindow() const { return false; }
    virtual void touch(Touch phase, float x, float y) { (void)phase; (void)x; (void)y; }
    virtual void back() {}
    // Animations and timers; the item ends itself by finish().
    virtual void update(uint64_t nowMicros) { (void)nowMicros; }
    // Main thread, GL current; `scale` is window pixels per point.
    virtual void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
    {
        (void)overlay; (void)widthPoints; (void)heightPoints; (void)scale;
    }
    // The item's line of the dump's "host" section.
    virtual std::string dumpLine() const = 0;
    // Called once when the stack drops the item (after finish()).
    virtual void removed() {}

    bool isFinished() const { return finished_; }
    void finish() { finished_ = true; }

private:
    bool finished_ = false;
};
