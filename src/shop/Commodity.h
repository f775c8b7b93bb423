#pragma once

#include "core/FactoryObject.h"

#include <cstdint>
#include <string>
#include <utility>

// STAND-IN until the goods registry lands: the least of a good that the
// counters need, a name and the amount the player owns. The goods work
// replaces this class and the stand-in registry below.
class Commodity : public im::FactoryObject {
public:
    explicit Commodity(std::string name = std::string()) : name_(std::move(name)) {}
    ~Commodity() override = default;

    const std::string& getName() const { return name_; }
    virtual uint64_t getAmount() = 0;

private:
    std::string name_;
};

// STAND-IN registry behind `Application::getCommodity`: goods by name, not
// owned; a null good removes the name. Filled by tests until the goods work
// brings the real registry.
void setStandInCommodity(const std::string& name, Commodity* good);
Commodity* findStandInCommodity(const std::string& name);
