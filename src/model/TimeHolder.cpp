/*
 * Stores one time stamp, 0 until set, and supplies an empty default text.
 */
#include "model/TimeHolder.h"

TimeHolder::~TimeHolder() = default;

void TimeHolder::setTime(int64_t time)
{
    time_ = time;
}

int64_t TimeHolder::getTime() const
{
    return time_;
}

std::string TimeHolder::toString() const
{
    return std::string();
}
