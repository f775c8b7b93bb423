#pragma once

#include "model/ReactionInfoBase.h"

#include <string>

// The elements combined in a reaction.
class ReactionSource : public ReactionInfoBase {
public:
    ReactionSource() = default;
    // The pair the player combined, in either order.
    ReactionSource(const std::string& first, const std::string& second);
};
