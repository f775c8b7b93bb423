#pragma once

#include <cstdint>
#include <string>

class Widget;

// What the event progress screens share: the numbered widget names and the
// "objectives" / "complete" pair every one of them switches last.
class EventProgress {
public:
    // `prefix` followed by `index` as two decimal digits, then `suffix`.
    static std::string numberedName(const std::string& prefix, unsigned index, const std::string& suffix = "");
    // "objectives" (anywhere below `screen`) shown while `completed` is false,
    // "complete" while it is true; a missing one is skipped.
    static void showCompletion(Widget& screen, bool completed);
    // Shows or hides the widget when there is one.
    static void setShown(Widget* widget, bool shown);
    // (count − 1) × done / total in unsigned 64-bit integers; 0 for no count
    // or a total of 0.
    static uint64_t scaledIndex(uint64_t count, uint64_t done, uint64_t total);
};
