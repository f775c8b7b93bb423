#pragma once

#include "tutorial/TutFrameRender.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The falling-element game's tutorial: named steps, each a list of help
// frames shown one after another; a touch moves to the next frame and the
// step is done after its last one. The game decides when a step starts.
class ZuzavErurTut {
public:
    static constexpr const char* kStartup = "startup";

    struct Frame {
        // Bit 0: only a touch inside the touch rectangle moves on.
        int flags = 0;
        float anchorX = 0.0f;
        float anchorY = 0.0f;
        float anchorWidth = 0.0f;
        float anchorHeight = 0.0f;
        std::string text;
        // 0 left, 1 right, 2 up, 3 down.
        int arrow = 0;
        double touchX = 0.0;
        double touchY = 0.0;
        double touchWidth = 0.0;
        double touchHeight = 0.0;
        float arrowPosition = 0.0f;
    };

    struct Step {
        std::string name;
        std::vector<Frame> frames;
        bool done = false;
    };

    ZuzavErurTut() = default;
    virtual ~ZuzavErurTut();
    ZuzavErurTut(const ZuzavErurTut&) = delete;
    ZuzavErurTut& operator=(const ZuzavErurTut&) = delete;

    // Drops every step and the painter; the current step, frame and active
    // flag stay.
    virtual void reset();
    // Builds the step "startup" from the anchors, a JSON object {"MT_TUT_01":
    // {"x": X, "y": Y}, …} in the game's coordinates.
    virtual void setUp(const std::string& anchors);
    // The same step with built-in anchors from the design size.
    virtual void setUpDefault();
    virtual void draw();
    // Where `draw` paints the shown frame, in the game's units; false while
    // none is shown.
    bool placeShown(TutFrameRender::Placement& placement) const;

    // Nothing for an unknown or done step, or while a step is showing.
    void start(const std::string& name);
    // True when the touch moved the tutorial on.
    bool touch(int x, int y);
    void nextFrame();
    // The done steps' names in name order, joined by the separator.
    std::string doneStepNames(const std::string& separator) const;

    bool isActive() const { return active_; }
    const std::string& getCurrentStep() const { return currentStep_; }
    int getFrameIndex() const { return frameIndex_; }
    Step* findStep(const std::string& name);
    const std::map<std::string, std::unique_ptr<Step>>& getSteps() const { return steps_; }
    // Every step not done and the tutorial inactive.
    void clearDone();

private:
    void buildStartup(const float points[3][2]);
    const Frame* shownFrame() const;

    std::map<std::string, std::unique_ptr<Step>> steps_;
    std::string currentStep_;
    int frameIndex_ = 0;
    bool active_ = false;
    TutFrameRender* renderer_ = nullptr;
};
