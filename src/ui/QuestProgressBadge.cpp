#include "ui/QuestProgressBadge.h"

#include "ui/WidgetReadings.h"

void QuestProgressBadge::willAppear()
{
    Badge::willAppear();
    PackageReading current;
    if (!readPackage(std::string(), current))
        return;
    int percent = current.total != 0 ? static_cast<int>(current.done * 100u / current.total) : 0;
    int difference = percent - current.lastViewedProgress;
    setCounter(difference / 10);
    setVisible(difference > 9);
    if (Widget* parent = getParent())
        parent->arrangeChildren();
}
