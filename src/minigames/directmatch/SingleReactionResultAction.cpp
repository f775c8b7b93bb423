/*
 * Shows the result of a reaction at its cell and decides how the chain goes on. The constructor
 * scores and creates the tile; once it has popped in, finish collects the neighbours it reacts
 * with and queues a follow-up action for none, one or several. The sprite passes to that action.
 */
#include "minigames/directmatch/SingleReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/MultipleMatchWithReactionResultAction.h"
#include "minigames/directmatch/NoMatchWithReactionResultAction.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/SingleMatchWithReactionResultAction.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

SingleReactionResultAction::SingleReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell,
                                                       const std::string& result)
    : screen_(screen), cell_(cell)
{
    // An empty result leaves result_ null: no points, finished at once, and nothing queued.
    if (result.empty())
        return;
    // Uses the counter as earlier steps left it; finish raises it for later results.
    screen_->addScore(rules::singleResultPoints(screen_->chainCounter()));
    result_ = screen_->makeTile(result);
    result_->setPosition(screen_->cellCentre(cell.x, cell.y));
    animatePopIn(result_);
}

SingleReactionResultAction::~SingleReactionResultAction()
{
    delete result_;
}

void SingleReactionResultAction::update(float dt)
{
    if (result_ != nullptr)
        result_->update(dt);
}

bool SingleReactionResultAction::isFinished() const
{
    return result_ == nullptr || result_->effectorsFinished();
}

void SingleReactionResultAction::draw()
{
    if (result_ != nullptr)
        result_->draw();
}

void SingleReactionResultAction::finish()
{
    if (result_ == nullptr)
        return;
    std::vector<rules::Cell> partners;
    const Grid& grid = screen_->restingGrid();
    for (const rules::Cell& offset : rules::kNeighbourOffsets) {
        const rules::Cell next{cell_.x + offset.x, cell_.y + offset.y};
        // Neighbours of an edge cell are not range-checked here, so get has to cope with cells
        // outside the field.
        const RenderedMatch2Element* tile = grid.get(next.x, next.y);
        if (tile != nullptr && screen_->findReaction(result_, tile) != nullptr)
            partners.push_back(next);
    }
    RenderedMatch2Element* result = result_;
    // Cleared before the handover, so that the destructor does not delete a sprite the next action
    // owns.
    result_ = nullptr;
    if (partners.empty()) {
        screen_->queueFieldAction(new NoMatchWithReactionResultAction(screen_, cell_, result));
    } else if (partners.size() == 1) {
        screen_->queueFieldAction(new SingleMatchWithReactionResultAction(screen_, cell_, result, partners.front()));
        screen_->chainCounter() += 1;
    } else {
        screen_->queueFieldAction(new MultipleMatchWithReactionResultAction(screen_, cell_, result, partners));
        // The counter grows by one per partner, so three partners add 3.
        screen_->chainCounter() += static_cast<int>(partners.size());
    }
}

} // namespace zo_directmatch
