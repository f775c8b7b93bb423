#pragma once

#include "model/LogicReactionInfo.h"

#include <cstdint>

// A reaction the player made, with how often (Game::ReactionInfo).
class GameReactionInfo : public LogicReactionInfo {
public:
    GameReactionInfo() = default;
    // Use count 0.
    explicit GameReactionInfo(const LogicReactionInfo& reaction) : LogicReactionInfo(reaction) {}

    int64_t getUseCount() const { return useCount_; }
    void setUseCount(int64_t count) { useCount_ = count; }
    void increment() { ++useCount_; }
    // Not below 0.
    void decrement();
    bool isUsed() const { return useCount_ != 0; }
    // Set: at least 1; cleared: 0.
    void setUsed(bool used);

private:
    int64_t useCount_ = 0;
};
