#include "screens/ElementDisplayOrder.h"

#include "model/LogicElementInfo.h"
#include "resources/Localization.h"

bool compareElementsForDisplay(const LogicElementInfo* a, const LogicElementInfo* b)
{
    const bool openedA = a->getCount() > 0;
    const bool openedB = b->getCount() > 0;
    if (openedA != openedB)
        return openedA;
    Localization* localization = Localization::instance();
    if (localization == nullptr)
        return a->getName() < b->getName();
    return localization->getAlphabetOrder().lessByKeys(a->getName(), b->getName());
}
