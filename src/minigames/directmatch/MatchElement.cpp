/*
 * Reports whether an element is adult; one without package info is not.
 */
#include "minigames/directmatch/MatchElement.h"

#include "model/LogicElementInfo.h"

namespace zo_directmatch {

bool MatchElement::isAdult() const
{
    return info != nullptr && info->isAdult();
}

} // namespace zo_directmatch
