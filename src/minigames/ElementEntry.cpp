/*
 * Reads the name and adult flag through `info`; a null one gives false and a static empty name,
 * which keeps the returned reference valid.
 */
#include "minigames/ElementEntry.h"

#include "model/LogicElementInfo.h"

const std::string& ElementEntry::name() const
{
    static const std::string none;
    return info != nullptr ? info->getName() : none;
}

bool ElementEntry::isAdult() const
{
    return info != nullptr && info->isAdult();
}
