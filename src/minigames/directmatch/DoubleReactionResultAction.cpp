/*
 * Plays out a reaction with two results. The constructor does all the work on the board at once:
 * it makes the result tiles, takes the line's tiles off the screen object, starts their animation
 * and adds the score. Afterwards the action only updates and draws the tiles it holds until their
 * effects end.
 */
#include "minigames/directmatch/DoubleReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

DoubleReactionResultAction::DoubleReactionResultAction(LayoutMatchDirect* screen, rules::Cell source,
                                                       rules::Cell target, const std::string& result1,
                                                       const std::string& result2)
    : screen_(screen), cell_(target)
{
    // An empty result leaves both tiles null, so isFinished is true from the start and nothing is
    // scored.
    if (result1.empty() || result2.empty())
        return;
    screen_->getTutorial().requestStep("rockz");
    result1_ = screen_->makeTile(result1);
    result2_ = screen_->makeTile(result2);
    std::vector<rules::Cell> a;
    std::vector<rules::Cell> b;
    rules::lineCells(source, target, screen_->getGridWidth(), screen_->getGridHeight(), a, b);
    screen_->takeTiles(a, partA_);
    screen_->takeTiles(b, partB_);
    animateLineBurst(*screen_, target.x, target.y, result1_, result2_, partA_, partB_);
    // Points follow the tiles taken, so this must come after both takeTiles calls: 3 and 2 tiles
    // score as a line of 5.
    screen_->addScore(rules::linePoints(static_cast<int>(partA_.size() + partB_.size())));
}

// Frees the tiles this action took over; deleting a null result is harmless.
DoubleReactionResultAction::~DoubleReactionResultAction()
{
    delete result1_;
    delete result2_;
    deleteAll(partA_);
    deleteAll(partB_);
}

void DoubleReactionResultAction::update(float dt)
{
    if (result1_ != nullptr)
        result1_->update(dt);
    if (result2_ != nullptr)
        result2_->update(dt);
    updateAll(partA_, dt);
    updateAll(partB_, dt);
}

bool DoubleReactionResultAction::isFinished() const
{
    if (result1_ == nullptr || result2_ == nullptr)
        return true;
    return result1_->effectorsFinished() && result2_->effectorsFinished() && allFinished(partA_) &&
           allFinished(partB_);
}

void DoubleReactionResultAction::draw()
{
    drawAll(partA_);
    drawAllReversed(partB_);
    if (result1_ != nullptr)
        result1_->draw();
    if (result2_ != nullptr)
        result2_->draw();
}

} // namespace zo_directmatch
