#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

#include <string>
#include <vector>

namespace zo_directmatch {

class LayoutMatchDirect;

// A two-result reaction: both results burst at the target cell and the line
// of the move (the source cell's row for a horizontal move, else its column)
// spins away outwards from the move.
class DoubleReactionResultAction : public FieldAction {
public:
    DoubleReactionResultAction(LayoutMatchDirect* screen, rules::Cell source, rules::Cell target,
                               const std::string& result1, const std::string& result2);
    ~DoubleReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;

    const std::vector<RenderedMatch2Element*>& partA() const { return partA_; }
    const std::vector<RenderedMatch2Element*>& partB() const { return partB_; }

private:
    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    RenderedMatch2Element* result1_ = nullptr;
    RenderedMatch2Element* result2_ = nullptr;
    std::vector<RenderedMatch2Element*> partA_;
    std::vector<RenderedMatch2Element*> partB_;
};

} // namespace zo_directmatch
