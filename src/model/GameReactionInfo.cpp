/*
 * Lowers a reaction's use count without passing 0, and marks it used without losing a higher
 * count.
 */
#include "model/GameReactionInfo.h"

#include <algorithm>

void GameReactionInfo::decrement()
{
    if (useCount_ > 0)
        --useCount_;
}

void GameReactionInfo::setUsed(bool used)
{
    useCount_ = used ? std::max<int64_t>(1, useCount_) : 0;
}
