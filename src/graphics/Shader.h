#pragma once

#include "core/FactoryObject.h"

#include <string>
#include <vector>

// A full-screen shader of the post-processing passes. No kind exists in this
// build: the interface is what the framework would call.
class Shader : public im::FactoryObject {
public:
    struct LayoutEntry {
        std::string name;
        int offset = 0;
    };

    ~Shader() override = default;
    virtual void setConst(const std::string& name, float value) = 0;
    // Given the result of `load`, right after it.
    virtual void prepare(int loadResult) = 0;
    virtual void begin() = 0;
    virtual void end() = 0;
    // After a screen resize.
    virtual void reload() = 0;
    // Names and byte offsets, ending with an empty name at the total size.
    virtual void setConstLayout(const std::vector<LayoutEntry>& layout) = 0;
    virtual int load(const std::string& path) = 0;
};
