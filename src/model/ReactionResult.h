#pragma once

#include "model/ReactionInfoBase.h"

#include <map>
#include <string>

// The elements a reaction yields, with a marked flag per result name (none after
// reading a reactions file).
class ReactionResult : public ReactionInfoBase {
public:
    bool isMarked(const std::string& name) const;
    void setMarked(const std::string& name, bool marked);

private:
    std::map<std::string, bool> marked_;
};
