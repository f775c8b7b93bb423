/*
 * Runs a shader task over the frame while an action is active. load builds the task and its
 * constants, apply hands it to the PostProcess singleton and updates "time", and reset, onFinished
 * and the destructor withdraw it. The singleton gets a bare pointer; the action keeps ownership.
 */
#include "animation/PostProcessAction.h"

#include "core/Json.h"
#include "graphics/PostProcess.h"
#include "graphics/PostProcessTask.h"
#include "graphics/Shader.h"
#include "graphics/ShaderCache.h"

#include <tinyxml.h>

#include <vector>

PostProcessAction::PostProcessAction() = default;

PostProcessAction::~PostProcessAction()
{
    // Withdrawn before the unique_ptr frees it, or the singleton would be left with a dangling
    // pointer.
    if (task_ != nullptr)
        PostProcess::instance().removeTask(task_.get());
}

bool PostProcessAction::load(const TiXmlElement* element)
{
    ShaderCache* cache = ShaderCache::instance();
    if (!Action::load(element) || cache == nullptr)
        return false;
    const char* shader = element->Attribute("shader");
    const char* className = element->Attribute("class");
    shaderPath_ = shader != nullptr ? shader : "";
    std::string shaderClass = className != nullptr ? className : "";
    // An empty shader path still loads, as an action without a task; a repeated load keeps the
    // task already built.
    if (shaderPath_.empty() || task_ != nullptr)
        return true;
    task_ = std::make_unique<PostProcessTask>();
    task_->shader = shaderClass.empty() ? cache->get(shaderPath_) : cache->getByClass(shaderClass, shaderPath_);
    task_->setConst("time", 0.0f);
    const char* consts = element->Attribute("consts");
    if (consts != nullptr && *consts != '\0') {
        Json json(consts);
        if (!json.root().isObject())
            return true;
        std::vector<Shader::LayoutEntry> layout;
        int index = 0;
        for (JsonNode member = json.firstChild(); !member.isNull(); member.next(), ++index) {
            // Four bytes per float: for {"a":1,"b":2} a lies at 0 and b at 4, and the nameless
            // entry added after the loop gives the end, 8.
            task_->setConst(member.name(), member.asFloat());
            layout.push_back({member.name(), 4 * index});
        }
        layout.push_back({std::string(), 4 * index});
        if (task_->shader != nullptr)
            task_->shader->setConstLayout(layout);
    }
    return true;
}

void PostProcessAction::apply(float value)
{
    if (!isStarted())
        return;
    if (task_ != nullptr) {
        PostProcess::instance().addTask(task_.get());
        task_->setConst("time", static_cast<float>(value * getDuration().seconds()));
    }
    // With a duration of 0 this test is skipped, so the action isn't finished from here.
    if (getDuration().milliseconds() > 0 && getLocalTime() >= getDuration())
        setFinished(true);
}

void PostProcessAction::reset()
{
    Action::reset();
    if (task_ != nullptr)
        PostProcess::instance().removeTask(task_.get());
}

void PostProcessAction::onFinished()
{
    Action::onFinished();
    if (task_ != nullptr)
        PostProcess::instance().removeTask(task_.get());
}
