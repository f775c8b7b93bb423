/*
 * Walks a result past its neighbours until it reaches the partner it reacts with. The constructor
 * takes the partner out of the resting grid, step starts one bump or the final slide, and update
 * calls step again whenever the result's effectors have run out. finish then passes the pair to
 * the screen; both sprites are deleted with the action.
 */
#include "minigames/directmatch/SingleMatchWithReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

SingleMatchWithReactionResultAction::SingleMatchWithReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell,
                                                                         RenderedMatch2Element* result,
                                                                         rules::Cell partner)
    : screen_(screen), cell_(cell), partnerCell_(partner), result_(result)
{
    screen_->getTutorial().requestStep("chain");
    Grid& grid = screen_->restingGrid();
    partner_ = grid.get(partner.x, partner.y);
    grid.set(partner.x, partner.y, nullptr);
    // With either sprite missing there is nothing to play: isFinished reports true and finish
    // applies no reaction.
    if (partner_ == nullptr || result_ == nullptr) {
        stepPosition_ = kEnd;
        return;
    }
    stepPosition_ = 0;
    step();
}

SingleMatchWithReactionResultAction::~SingleMatchWithReactionResultAction()
{
    delete result_;
    delete partner_;
}

// Starts at most one animation per call. With the partner at offset 2 and offsets 0 and 1
// occupied, three calls give two bumps and then the slide.
void SingleMatchWithReactionResultAction::step()
{
    const Grid& grid = screen_->restingGrid();
    while (stepPosition_ < kEnd) {
        const rules::Cell offset = rules::kNeighbourOffsets[stepPosition_];
        const rules::Cell next{cell_.x + offset.x, cell_.y + offset.y};
        // Compared by cell, because the partner's grid slot was emptied in the constructor and a
        // lookup would skip it.
        if (next == partnerCell_) {
            stepPosition_ = kEnd;
            result_->setPosition(screen_->cellCentre(cell_.x, cell_.y));
            result_->clearEffectors();
            partner_->setPosition(screen_->cellCentre(partnerCell_.x, partnerCell_.y));
            partner_->clearEffectors();
            animateMatch(*screen_, result_, partner_);
            return;
        }
        ++stepPosition_;
        RenderedMatch2Element* tile = grid.get(next.x, next.y);
        if (tile == nullptr)
            continue;
        // Both sprites go back to their cell centres first, since the animations are computed from
        // current positions.
        tile->clearEffectors();
        tile->setPosition(screen_->cellCentre(next.x, next.y));
        result_->clearEffectors();
        result_->setPosition(screen_->cellCentre(cell_.x, cell_.y));
        animateFlinch(*screen_, result_->getPosition(), tile);
        animateLunge(*screen_, tile->getPosition(), result_);
        return;
    }
}

void SingleMatchWithReactionResultAction::update(float dt)
{
    if (result_ != nullptr && partner_ != nullptr && result_->effectorsFinished())
        step();
    if (result_ != nullptr)
        result_->update(dt);
    if (partner_ != nullptr)
        partner_->update(dt);
}

bool SingleMatchWithReactionResultAction::isFinished() const
{
    if (partner_ == nullptr || result_ == nullptr)
        return true;
    // The effectors also run out between bumps, so the position has to be at the end as well.
    return stepPosition_ == kEnd && result_->effectorsFinished();
}

void SingleMatchWithReactionResultAction::draw()
{
    if (result_ != nullptr)
        result_->draw();
    if (partner_ != nullptr)
        partner_->draw();
}

void SingleMatchWithReactionResultAction::finish()
{
    if (result_ != nullptr && partner_ != nullptr)
        screen_->applyReaction(result_, partner_, partnerCell_, cell_);
}

} // namespace zo_directmatch
