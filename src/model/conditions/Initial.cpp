/*
 * Returns true without consulting a game, so it needs none.
 */
#include "model/conditions/Initial.h"

namespace Conditions {

bool Initial::check()
{
    return true;
}

} // namespace Conditions
