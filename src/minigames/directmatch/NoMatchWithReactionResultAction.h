#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

namespace zo_directmatch {

class LayoutMatchDirect;

// A result that reacts with none of its neighbours shrinks away.
class NoMatchWithReactionResultAction : public FieldAction {
public:
    NoMatchWithReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell, RenderedMatch2Element* result);
    ~NoMatchWithReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;

private:
    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    RenderedMatch2Element* result_ = nullptr;
};

} // namespace zo_directmatch
