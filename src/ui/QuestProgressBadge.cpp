/*
 * Turns the package's progress since the last look into a badge count each time the badge appears.
 */
#include "ui/QuestProgressBadge.h"

#include "ui/PackageReading.h"
#include "ui/WidgetServices.h"

#include <string>

void QuestProgressBadge::willAppear()
{
    Badge::willAppear();
    PackageReading current;
    WidgetServices* services = WidgetServices::instance();
    // Without a reading, the counter and visibility stay as they were.
    if (services == nullptr || !services->readPackage(std::string(), current))
        return;
    // Multiplying first keeps the fraction: 37 of 80 gives 46, and a last view at 20 then shows 2.
    int percent = current.total != 0 ? static_cast<int>(current.done * 100u / current.total) : 0;
    int difference = percent - current.lastViewedProgress;
    setCounter(difference / 10);
    setVisible(difference > 9);
    if (Widget* parent = getParent())
        parent->arrangeChildren();
}
