/*
 * Merges one reaction result with several neighbouring tiles at the same time. The constructor
 * pairs a sprite with a taken tile for each occupied partner cell and starts their animations;
 * update and draw run both groups, and finish hands the pairs to the screen. The action owns
 * sprites and tiles and deletes them when it is destroyed.
 */
#include "minigames/directmatch/MultipleMatchWithReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

MultipleMatchWithReactionResultAction::MultipleMatchWithReactionResultAction(LayoutMatchDirect* screen,
                                                                             rules::Cell cell,
                                                                             RenderedMatch2Element* result,
                                                                             const std::vector<rules::Cell>& partners)
    : screen_(screen), cell_(cell)
{
    screen_->getTutorial().requestStep("chain");
    for (const rules::Cell& partner : partners) {
        if (result == nullptr || screen_->restingGrid().get(partner.x, partner.y) == nullptr)
            continue;
        RenderedMatch2Element* sprite = nullptr;
        if (results_.empty()) {
            sprite = result;
            sprite->clearEffectors();
        } else {
            sprite = new RenderedMatch2Element(result->getElement());
        }
        // The position must be set before animateMatch, which works out the slide from where the
        // two sprites stand.
        sprite->setPosition(screen_->cellCentre(cell.x, cell.y));
        RenderedMatch2Element* tile = screen_->takeTile(partner.x, partner.y);
        // The three lists stay parallel: entry i of each belongs to the same pair, which finish
        // relies on.
        results_.push_back(sprite);
        partners_.push_back(tile);
        partnerCells_.push_back(partner);
        animateMatch(*screen_, sprite, tile);
    }
    // With no pair made, result is in no list, so the destructor would not free it.
    if (results_.empty())
        delete result;
}

MultipleMatchWithReactionResultAction::~MultipleMatchWithReactionResultAction()
{
    deleteAll(results_);
    deleteAll(partners_);
}

void MultipleMatchWithReactionResultAction::update(float dt)
{
    updateAll(results_, dt);
    updateAll(partners_, dt);
}

bool MultipleMatchWithReactionResultAction::isFinished() const
{
    return results_.empty() || (allFinished(partners_) && allFinished(results_));
}

void MultipleMatchWithReactionResultAction::draw()
{
    drawAll(results_);
    drawAll(partners_);
}

void MultipleMatchWithReactionResultAction::finish()
{
    for (size_t i = 0; i < results_.size(); ++i)
        screen_->applyReaction(results_[i], partners_[i], partnerCells_[i], cell_);
}

} // namespace zo_directmatch
