#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

#include <vector>

namespace zo_directmatch {

class LayoutMatchDirect;

// A result that reacts with several neighbours takes them all at once: the
// result itself slides into the first, copies of it into the others, and
// each pair's reaction is applied at its partner's cell.
class MultipleMatchWithReactionResultAction : public FieldAction {
public:
    MultipleMatchWithReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell, RenderedMatch2Element* result,
                                          const std::vector<rules::Cell>& partners);
    ~MultipleMatchWithReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;
    void finish() override;

private:
    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    std::vector<rules::Cell> partnerCells_;
    std::vector<RenderedMatch2Element*> results_;
    std::vector<RenderedMatch2Element*> partners_;
};

} // namespace zo_directmatch
