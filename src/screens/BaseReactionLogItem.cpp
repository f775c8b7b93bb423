/*
 * Appends the time of the kept reaction to the text that the button base writes.
 */
#include "screens/BaseReactionLogItem.h"

#include <string>

void BaseReactionLogItem::describe(std::string& out) const
{
    JButton::describe(out);
    out += " time=" + std::to_string(reaction_.getTime());
}
