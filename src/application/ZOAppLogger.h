#pragma once

#include "types/ofPoint.h"

#include <cstdint>
#include <string>

// Writes touches and notes to the crash reporter's log (kept with crash
// reports), not to standard output.
class ZOAppLogger {
public:
    explicit ZOAppLogger(uint64_t quantity) : maxQty_(quantity) {}

    void logRawString(const std::string& text);
    // "MEDIATIME: text".
    void logString(const std::string& text);
    // "MEDIATIME: touch KIND at X, Y (SCREEN)".
    void logTouch(int kind, const ofPoint& point);

private:
    uint64_t maxQty_;
    uint64_t position_ = 0;
};
