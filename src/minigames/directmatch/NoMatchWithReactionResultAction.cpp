/*
 * Shrinks an unreactive result away at its cell and deletes it with the action. The constructor
 * places it and starts the vanish, update advances it, and the action is finished once its
 * effectors are; a null result finishes at once.
 */
#include "minigames/directmatch/NoMatchWithReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

NoMatchWithReactionResultAction::NoMatchWithReactionResultAction(LayoutMatchDirect* screen, rules::Cell cell,
                                                                 RenderedMatch2Element* result)
    : screen_(screen), cell_(cell), result_(result)
{
    if (result_ == nullptr)
        return;
    result_->setPosition(screen_->cellCentre(cell.x, cell.y));
    // Effectors left from the pop-in go first, so they cannot scale the sprite against the vanish.
    result_->clearEffectors();
    animateVanish(result_);
}

NoMatchWithReactionResultAction::~NoMatchWithReactionResultAction()
{
    delete result_;
}

void NoMatchWithReactionResultAction::update(float dt)
{
    if (result_ != nullptr)
        result_->update(dt);
}

bool NoMatchWithReactionResultAction::isFinished() const
{
    return result_ == nullptr || result_->effectorsFinished();
}

void NoMatchWithReactionResultAction::draw()
{
    if (result_ != nullptr)
        result_->draw();
}

} // namespace zo_directmatch
