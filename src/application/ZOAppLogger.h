#pragma once

#include "types/ofPoint.h"

#include <cstdint>
#include <string>

// Writes touches and notes to the crash reporter's log (kept with crash
// reports), not to standard output.
class ZOAppLogger {
public:
    // The crash reporter keeps its own bounded log: no quantity to track here.
    explicit ZOAppLogger(uint64_t /*quantity*/) {}

    void logRawString(const std::string& text);
    // "MEDIATIME: text".
    void logString(const std::string& text);
    // "MEDIATIME: touch KIND at X, Y (SCREEN)".
    void logTouch(int kind, const ofPoint& point);
};
