#pragma once

#include <string>

// STAND-IN for the artifact records until the artifacts land: the fields an
// artifact description shows. Its owner completes it.
class BaseInfo {
public:
    BaseInfo() = default;
    BaseInfo(std::string id, std::string name, std::string desc)
        : id_(std::move(id)), name_(std::move(name)), desc_(std::move(desc))
    {
    }
    virtual ~BaseInfo() = default;

    const std::string& getId() const { return id_; }
    const std::string& getName() const { return name_; }
    const std::string& getDesc() const { return desc_; }

private:
    std::string id_;
    std::string name_;
    std::string desc_;
};
