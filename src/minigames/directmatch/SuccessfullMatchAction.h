#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

namespace zo_directmatch {

class LayoutMatchDirect;

// Two reacting tiles: the first slides onto the second, then their reaction
// is applied at the second cell.
class SuccessfullMatchAction : public FieldAction {
public:
    SuccessfullMatchAction(LayoutMatchDirect* screen, rules::Cell first, rules::Cell second);
    ~SuccessfullMatchAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;
    void finish() override;

private:
    LayoutMatchDirect* screen_;
    rules::Cell firstCell_;
    RenderedMatch2Element* first_ = nullptr;
    rules::Cell secondCell_;
    RenderedMatch2Element* second_ = nullptr;
};

} // namespace zo_directmatch
