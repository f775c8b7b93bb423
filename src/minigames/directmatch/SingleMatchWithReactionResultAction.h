#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

namespace zo_directmatch {

class LayoutMatchDirect;

// A result that reacts with one neighbour: it bumps into every occupied
// neighbour before the partner in the order up, right, down, left, then
// slides into the partner, and their reaction is applied at the partner's cell.
class SingleMatchWithReactionResultAction : public FieldAction {
public:
    static constexpr int kEnd = 4;

    SingleMatchWithReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell, RenderedMatch2Element* result,
                                        rules::Cell partner);
    ~SingleMatchWithReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;
    void finish() override;

private:
    void step();

    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    rules::Cell partnerCell_;
    RenderedMatch2Element* result_ = nullptr;
    RenderedMatch2Element* partner_ = nullptr;
    int stepPosition_ = kEnd;
};

} // namespace zo_directmatch
