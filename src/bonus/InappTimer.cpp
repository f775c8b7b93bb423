/*
 * Shows the time left until endTime_ while it runs and hides the widget once that time is reached.
 * A new end time resets shownSeconds_, so the next update writes the label again.
 */
#include "bonus/InappTimer.h"

#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

void InappTimer::setEndTime(int64_t endTime)
{
    endTime_ = endTime;
    shownSeconds_ = 0;
    showIfRunning();
}

bool InappTimer::isRunning() const
{
    return endTime_ != 0 && ScreenServices::currentTime() < endTime_;
}

void InappTimer::updateTime()
{
    const int64_t left = endTime_ - ScreenServices::currentTime();
    const int64_t remaining = left > 0 ? left : 0;
    // The label is rewritten only when the whole second changes, not at each frame.
    if (remaining == shownSeconds_)
        return;
    shownSeconds_ = remaining;
    if (timeLabel_ != nullptr)
        timeLabel_->setText(false, formatTimeSpan(static_cast<long>(remaining), timeLabel_->getColor(), 0));
}

void InappTimer::willAppear()
{
    Widget::willAppear();
    if (isRunning())
        showIfRunning();
    else
        hideIfShown();
    timeLabel_ = findChildAs<Label>("time", true);
}

void InappTimer::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (isRunning())
        updateTime();
    else
        hideIfShown();
}
