#include "bonus/AutoAction.h"

int64_t getInappBonusTimeLeft()
{
    return 0;
}
