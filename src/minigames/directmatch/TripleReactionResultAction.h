#pragma once

#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/MatchRules.h"

#include <string>
#include <vector>

namespace zo_directmatch {

class LayoutMatchDirect;

// A three-result reaction: the results burst one after another at the target
// cell and the row and column through it spin away outwards.
class TripleReactionResultAction : public FieldAction {
public:
    TripleReactionResultAction(LayoutMatchDirect* screen, rules::Cell source, rules::Cell target,
                               const std::string& result1, const std::string& result2, const std::string& result3);
    ~TripleReactionResultAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;

    int armTiles() const;

private:
    LayoutMatchDirect* screen_;
    rules::Cell cell_;
    RenderedMatch2Element* results_[3] = {nullptr, nullptr, nullptr};
    std::vector<RenderedMatch2Element*> rowLeft_;
    std::vector<RenderedMatch2Element*> rowRight_;
    std::vector<RenderedMatch2Element*> columnUp_;
    std::vector<RenderedMatch2Element*> columnDown_;
};

} // namespace zo_directmatch
