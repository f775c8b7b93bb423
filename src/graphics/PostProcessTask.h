#pragma once

#include "graphics/PPConst.h"

#include <map>
#include <memory>
#include <string>

class Shader;

// One pass: a shader (owned by the shader cache; may be null) and its named constants.
class PostProcessTask {
public:
    Shader* shader = nullptr;

    // A one-float constant takes the value; a constant of another shape is
    // left alone; a new name becomes a one-float constant.
    void setConst(const std::string& name, float value);
    // Hands every visible constant's first value to the shader, in name order.
    void uploadConsts();
    const std::map<std::string, std::unique_ptr<PPConst>>& getConsts() const { return consts_; }
    // For tests: stores a constant as given.
    void putConst(const std::string& name, std::unique_ptr<PPConst> value) { consts_[name] = std::move(value); }

private:
    std::map<std::string, std::unique_ptr<PPConst>> consts_;
};
