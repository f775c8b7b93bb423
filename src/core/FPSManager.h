#pragma once

#include "core/IUpdatable.h"

#include <cstdint>
#include <set>

// The frame-rate record: a target rate and a duration; nothing reads it yet.
class FPSManager : public IUpdatable, public std::set<uint64_t> {
public:
    explicit FPSManager(uint64_t targetRate) : targetRate_(targetRate) {}
    void update(JTime) override {}
    uint64_t getTargetRate() const { return targetRate_; }

private:
    uint64_t targetRate_;
    JTime time_;
};
