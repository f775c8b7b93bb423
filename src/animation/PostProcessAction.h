#pragma once

#include "animation/Action.h"

#include <memory>
#include <string>

class PostProcessTask;

// Attaches a post-processing pass to the frame while it runs ("EfxPostProcess":
// "shader", "class", "consts"). It needs the shader cache to load; without
// one, as in this build, the load fails and action trees drop it.
class PostProcessAction : public Action {
public:
    PostProcessAction();
    ~PostProcessAction() override;

    bool load(const TiXmlElement* element) override;
    // Past the delay: attaches the task once and sets its "time" constant.
    void apply(float value) override;
    void reset() override;
    void onFinished() override;

    PostProcessTask* getTask() const { return task_.get(); }

private:
    std::string shaderPath_;
    std::unique_ptr<PostProcessTask> task_;
};
