#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

#include <string>

namespace zo_directmatch {

class LayoutMatchDirect;

// A single result popping in at its cell (scored by the chain counter); then
// it looks for reacting neighbours and hands itself on: to a vanish, one
// chain step or a several-partner chain step.
class SingleReactionResultAction : public FieldAction {
public:
    SingleReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell, const std::string& result);
    ~SingleReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;
    void finish() override;

private:
    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    RenderedMatch2Element* result_ = nullptr;
};

} // namespace zo_directmatch
