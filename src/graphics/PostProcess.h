#pragma once

#include "core/EventListener.h"

#include <vector>

class PostProcessTask;

// Full-screen passes around the screen's drawing. Created disabled, and
// nothing enables it in this build: `begin` and `end` then cost one flag test
// each (after the first frame, which subscribes to screen resizes).
class PostProcess : public EventListener {
public:
    static PostProcess& instance();

    bool onEvent(const Event& event) override;

    void begin();
    void end();

    // Appends the task unless it is listed.
    void addTask(PostProcessTask* task);
    void removeTask(PostProcessTask* task);
    const std::vector<PostProcessTask*>& getTasks() const { return tasks_; }
    bool isDisabled() const { return disabled_; }
    bool isSetUp() const { return setUp_; }

protected:
    PostProcess() = default;

    // The hooks a shader-backed implementation would fill; here they do nothing.
    virtual void setUp() {}
    virtual void onScreenResized() {}
    virtual void beginCapture() {}
    virtual void drawPass() {}
    virtual void finishFrame() {}
    virtual void endCapture() {}

private:
    bool disabled_ = true;
    bool setUp_ = false;
    std::vector<PostProcessTask*> tasks_;
};
