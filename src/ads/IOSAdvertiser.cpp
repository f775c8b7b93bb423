/*
 * Settles a reward record in one pass from load to save.
 */
#include "ads/IOSAdvertiser.h"

#include "bonus/Rewarder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void IOSAdvertiser::grantPending(Rewarder& rewarder)
{
    rewarder.load();
    // Added in 64 bits, so 2147483647 + 5 is clamped below instead of overflowing; a negative
    // pending credit counts as zero.
    const int64_t total = static_cast<int64_t>(rewarder.getAmount()) + std::max(rewarder.getTemp(), 0);
    rewarder.setAmount(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
    rewarder.setTemp(0);
    rewarder.setActive(false);
    rewarder.save();
}
