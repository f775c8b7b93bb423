/*
 * Keeps each loaded shader under its upper-cased path, so spellings that differ only in case share
 * one entry.
 */
#include "graphics/ShaderCache.h"

#include "core/Factory.h"
#include "core/StringUtils.h"
#include "graphics/Shader.h"

ShaderCache* ShaderCache::instance()
{
    return nullptr;
}

Shader* ShaderCache::get(const std::string& path)
{
    auto found = shaders_.find(toUpper(path));
    return found != shaders_.end() ? found->second.get() : nullptr;
}

Shader* ShaderCache::getByClass(const std::string& className, const std::string& path)
{
    std::string key = toUpper(path);
    auto found = shaders_.find(key);
    // A hit ignores `className`: the entry keeps the kind it was first loaded with.
    if (found != shaders_.end())
        return found->second.get();
    std::unique_ptr<im::FactoryObject> object(im::Factory::create<im::FactoryObject>(className));
    auto* shader = dynamic_cast<Shader*>(object.get());
    if (shader == nullptr)
        return nullptr;
    // Ownership moves from the base-class pointer to the map entry; after a failed cast the object
    // is deleted instead.
    object.release();
    shader->prepare(shader->load(path));
    shaders_[key].reset(shader);
    return shader;
}

void ShaderCache::reloadAll()
{
    for (auto& entry : shaders_)
        entry.second->reload();
}
