#pragma once

namespace graphic {

class Graphic;

// One animation of one node over the time window [start, end) (seconds).
// Inside the window it applies; the first time in, its start hook runs first.
// A non-looping effector that reaches its end applies once more at exactly
// the end time (its final state), stops and runs its end hook.
class Effector {
public:
    Effector(float start, float end, bool loop) : start(start), end(end), loop(loop) {}
    virtual ~Effector() = default;
    Effector(const Effector&) = default;
    Effector& operator=(const Effector&) = default;

    virtual void setTarget(Graphic* node) { target = node; }
    // time += speed × dt, then process.
    virtual void update(float dt);
    virtual void process();
    virtual void apply() {}
    virtual void onStart() {}
    virtual void onEnd() {}
    // Stopped at its end; a looping effector never finishes.
    virtual bool isFinished() const;
    virtual bool isPastStart() const { return time >= start; }

    Graphic* target = nullptr; // the node that owns the effector
    float start = 0.0f;
    float end = 0.0f;
    bool loop = false;
    float time = 0.0f;
    float speed = 1.0f;
    bool active = true;
    bool started = false;
    int tag = 0;
    bool owned = true; // deleted by the node that clears its list

protected:
    // The window rule of effectors that move only inside it: loop, time ≥
    // start; else start ≤ time < end.
    bool isInsideWindow() const;
    // (time − start) / (end − start), or 1 for an empty window.
    float windowFraction() const;
};

} // namespace graphic
