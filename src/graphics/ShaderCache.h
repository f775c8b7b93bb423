#pragma once

#include <map>
#include <memory>
#include <string>

class Shader;

// The loaded shaders by upper-cased path. There is no default shader kind in
// this build, and the process-wide cache is never created: `instance` stays null.
class ShaderCache {
public:
    static ShaderCache* instance();

    // The cached shader, or null (no default kind).
    Shader* get(const std::string& path);
    // The cached shader, or a new one made by the object factory under
    // `className` (which must be a Shader), loaded from the path, prepared and
    // cached; null when the factory makes none.
    Shader* getByClass(const std::string& className, const std::string& path);
    void reloadAll();

private:
    std::map<std::string, std::unique_ptr<Shader>> shaders_;
};
