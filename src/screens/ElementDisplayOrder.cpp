/*
 * Compares by whether the count is above 0, then by name: counts of 1 and 9 rank equal. Neither
 * pointer may be null.
 */
#include "screens/ElementDisplayOrder.h"

#include "model/LogicElementInfo.h"
#include "resources/AlphabetOrder.h"

bool compareElementsForDisplay(const LogicElementInfo* a, const LogicElementInfo* b)
{
    const bool openedA = a->getCount() > 0;
    const bool openedB = b->getCount() > 0;
    if (openedA != openedB)
        return openedA;
    return compareLocalizedNames(AlphabetOrder::current(), a->getName(), b->getName());
}
