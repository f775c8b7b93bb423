/*
 * Runs a list of full-screen shader tasks around the screen's drawing. begin starts a capture; end
 * closes it, draws one pass per task in the order added, then finishes the frame. Both skip this
 * while disabled or without tasks, though begin still does its one-time setup.
 */
#include "graphics/PostProcess.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "graphics/PostProcessTask.h"
#include "graphics/Shader.h"
#include "graphics/ShaderCache.h"

#include <algorithm>

PostProcess& PostProcess::instance()
{
    static PostProcess postProcess;
    return postProcess;
}

void PostProcess::begin()
{
    if (!setUp_) {
        setUp();
        subscribe(kEventScreenResized);
        setUp_ = true;
    }
    if (!disabled_ && !tasks_.empty())
        beginCapture();
}

void PostProcess::end()
{
    if (disabled_ || tasks_.empty())
        return;
    endCapture();
    for (PostProcessTask* task : tasks_) {
        if (task->shader != nullptr)
            task->shader->begin();
        // The constants go up while the task's shader is active, before the pass that uses them.
        task->uploadConsts();
        drawPass();
        if (task->shader != nullptr)
            task->shader->end();
    }
    finishFrame();
}

bool PostProcess::onEvent(const Event& event)
{
    if (event.name == kEventScreenResized) {
        onScreenResized();
        if (ShaderCache* cache = ShaderCache::instance())
            cache->reloadAll();
    }
    return false;
}

void PostProcess::addTask(PostProcessTask* task)
{
    // A task listed twice would draw its pass twice. The list does not own its tasks, so remove
    // one before destroying it.
    if (task != nullptr && std::find(tasks_.begin(), tasks_.end(), task) == tasks_.end())
        tasks_.push_back(task);
}

void PostProcess::removeTask(PostProcessTask* task)
{
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), task), tasks_.end());
}
