/*
 * Joins the sorted names, repeats included: water, fire, fire gives "fire,fire,water".
 */
#include "model/ReactionInfoBase.h"

std::string ReactionInfoBase::toString() const
{
    std::string text;
    bool first = true;
    for (const std::string& name : names_) {
        if (!first)
            text += ',';
        text += name;
        first = false;
    }
    return text;
}
