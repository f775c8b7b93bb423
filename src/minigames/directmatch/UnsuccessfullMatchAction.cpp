/*
 * Plays the failed match of two tiles and gives them back afterwards. The constructor takes both
 * tiles from the screen and starts the lunge, bump and flinch; finish puts them back into the
 * resting grid. Until then the action owns them, and the destructor deletes those not handed back.
 */
#include "minigames/directmatch/UnsuccessfullMatchAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"
#include "screens/ScreenServices.h"

#include <utility>

namespace zo_directmatch {

UnsuccessfullMatchAction::UnsuccessfullMatchAction(LayoutMatchDirect* screen, rules::Cell first, rules::Cell second)
    : screen_(screen), firstCell_(first), secondCell_(second)
{
    screen_->getTutorial().requestStep("nomatch");
    first_ = screen_->takeTile(first.x, first.y);
    second_ = screen_->takeTile(second.x, second.y);
    // If only one tile was there, it is still held without an animation, and finish can return it.
    if (first_ == nullptr || second_ == nullptr)
        return;
    animateLunge(*screen_, second_->getPosition(), first_);
    animateBump(first_, second_->getPosition(), 0.25f, 0.125f, 13.0f);
    animateFlinch(*screen_, first_->getPosition(), second_);
}

UnsuccessfullMatchAction::~UnsuccessfullMatchAction()
{
    delete first_;
    delete second_;
}

void UnsuccessfullMatchAction::update(float dt)
{
    updateAll({first_, second_}, dt);
}

bool UnsuccessfullMatchAction::isFinished() const
{
    return allFinished({first_, second_});
}

void UnsuccessfullMatchAction::draw()
{
    drawAll({first_, second_});
}

void UnsuccessfullMatchAction::finish()
{
    ScreenServices::playSound("no");
    Grid& grid = screen_->restingGrid();
    // Each pair points to the member itself, so clearing it through the pair ends this action's
    // ownership.
    const std::pair<rules::Cell, RenderedMatch2Element**> back[2] = {{firstCell_, &first_}, {secondCell_, &second_}};
    for (const auto& [cell, tile] : back) {
        // A shuffle may have refilled nothing yet, but never leave a tile on top of another.
        if (*tile != nullptr && grid.contains(cell.x, cell.y) && screen_->isCellFree(cell.x, cell.y)) {
            (*tile)->setPosition(screen_->cellCentre(cell.x, cell.y));
            // The grid takes the tile before the member is nulled; otherwise the destructor would
            // delete a tile in play.
            grid.set(cell.x, cell.y, *tile);
            *tile = nullptr;
        }
    }
}

} // namespace zo_directmatch
