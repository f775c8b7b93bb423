#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

namespace zo_directmatch {

class LayoutMatchDirect;

// Two tiles that do not react: the first lunges and bumps against the
// second, which flinches; both go back to their cells with a "no".
class UnsuccessfullMatchAction : public FieldAction {
public:
    UnsuccessfullMatchAction(LayoutMatchDirect* screen, rules::Cell first, rules::Cell second);
    ~UnsuccessfullMatchAction() override;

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
