#pragma once

#include "model/LogicElementInfo.h"

#include <cstdint>

class TiXmlElement;
class TiXmlNode;

// One element of a package with the player's state of it (Game::ElementInfo).
class GameElementInfo : public LogicElementInfo {
public:
    GameElementInfo() = default;
    // Every field of the record; ghost time, marks and initial 0.
    explicit GameElementInfo(const LogicElementInfo& info) : LogicElementInfo(info) {}

    // Seconds stamp until which the element is a ghost; 0 when it is none.
    int64_t getGhostTime() const { return ghostTime_; }
    void setGhostTime(int64_t stamp) { ghostTime_ = stamp; }
    bool isOpened() const { return getCount() != 0; }
    // No source of any available reaction.
    bool isFinal() const { return final_; }
    void setFinal(bool final) { final_ = final; }
    // A source of an available reaction whose sources are all opened.
    bool hasPair() const { return hasPair_; }
    void setHasPair(bool hasPair) { hasPair_ = hasPair; }
    // 1 when the element came with the package (start, reset or inherited).
    int getInitial() const { return initial_; }
    void setInitial(int initial) { initial_ = initial; }
    // Count − 1, not below 0.
    void decrementCount();
    // Set: count becomes at least 1; cleared: 0.
    void setOpened(bool opened);

    // Names `node` "Element": attributes "ghost_time", "count", "initial",
    // then the record's; children "Final", "HasPair", then the record's.
    bool save(TiXmlNode* node) override;
    // Reads back what save wrote, marks included.
    bool load(const TiXmlElement* element) override;

private:
    int64_t ghostTime_ = 0;
    bool final_ = false;
    bool hasPair_ = false;
    int initial_ = 0;
};
