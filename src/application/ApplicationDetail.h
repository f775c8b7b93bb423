#pragma once

#include "core/JTime.h"

#include <ctime>

// Helpers that several of the application's source files share.
namespace applicationdetail {

// The processor time the frame clock reads.
inline JTime processorTime()
{
    return JTime::fromSeconds(static_cast<double>(std::clock()) / 1000000.0);
}

} // namespace applicationdetail
