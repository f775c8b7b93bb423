/*
 * Small stateless helpers that build numbered child names, switch optional widgets and turn a
 * progress pair into an index.
 */
#include "modes/EventProgress.h"

#include "ui/Widget.h"

#include <cstdio>

std::string EventProgress::numberedName(const std::string& prefix, unsigned index, const std::string& suffix)
{
    char digits[16];
    // Two digits are a minimum: 7 gives "07", 100 gives "100".
    std::snprintf(digits, sizeof digits, "%02u", index);
    return prefix + digits + suffix;
}

void EventProgress::showCompletion(Widget& screen, bool completed)
{
    setShown(screen.findChild("objectives", true), !completed);
    setShown(screen.findChild("complete", true), completed);
}

void EventProgress::setShown(Widget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

uint64_t EventProgress::scaledIndex(uint64_t count, uint64_t done, uint64_t total)
{
    if (count == 0 || total == 0)
        return 0;
    // Multiplying before dividing keeps the fraction: count 5 at 3 of 10 gives 4 * 3 / 10 = 1.
    return (count - 1) * done / total;
}
