/*
 * Stores a pass's named constants and hands them to its shader. setConst changes only the stored
 * copy; the shader gets the values at the next uploadConsts, which PostProcess::end calls for each
 * pass.
 */
#include "graphics/PostProcessTask.h"

#include "graphics/Shader.h"

void PostProcessTask::setConst(const std::string& name, float value)
{
    auto found = consts_.find(name);
    if (found != consts_.end()) {
        PPConst& existing = *found->second;
        // The size counts bytes, so 4 means exactly one float.
        if (existing.values != nullptr && !existing.hidden && existing.size == 4)
            existing.values[0] = value;
        return;
    }
    auto constant = std::make_unique<PPConst>();
    constant->values = std::make_unique<float[]>(1);
    constant->values[0] = value;
    constant->size = 4;
    consts_[name] = std::move(constant);
}

void PostProcessTask::uploadConsts()
{
    if (shader == nullptr)
        return;
    for (const auto& entry : consts_) {
        if (!entry.second->hidden && entry.second->values != nullptr && entry.second->size >= 4)
            shader->setConst(entry.first, entry.second->values[0]);
    }
}
