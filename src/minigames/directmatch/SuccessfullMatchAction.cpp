/*
 * Plays the merge of two matched tiles and applies their reaction afterwards. The constructor
 * takes both tiles from the screen, and the action deletes them when it is destroyed.
 */
#include "minigames/directmatch/SuccessfullMatchAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

SuccessfullMatchAction::SuccessfullMatchAction(LayoutMatchDirect* screen, rules::Cell first, rules::Cell second)
    : screen_(screen), firstCell_(first), secondCell_(second)
{
    // A new match starts the chain over, so its results are scored from a counter of 0.
    screen_->chainCounter() = 0;
    screen_->getTutorial().requestStep("match");
    first_ = screen_->takeTile(first.x, first.y);
    second_ = screen_->takeTile(second.x, second.y);
    animateMatch(*screen_, first_, second_);
}

SuccessfullMatchAction::~SuccessfullMatchAction()
{
    delete first_;
    delete second_;
}

void SuccessfullMatchAction::update(float dt)
{
    updateAll({first_, second_}, dt);
}

bool SuccessfullMatchAction::isFinished() const
{
    return allFinished({first_, second_});
}

void SuccessfullMatchAction::draw()
{
    drawAll({first_, second_});
}

void SuccessfullMatchAction::finish()
{
    // The second cell goes first: it is where the reaction lands.
    screen_->applyReaction(first_, second_, secondCell_, firstCell_);
}

} // namespace zo_directmatch
