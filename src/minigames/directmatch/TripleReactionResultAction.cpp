/*
 * Plays a reaction with three results on the field. The constructor makes the result tiles, takes
 * the tiles of the target's row and column from the screen into four arm lists, starts the burst
 * on all of them and adds the score. update, isFinished and draw then work on those same tiles,
 * and the destructor deletes them.
 */
#include "minigames/directmatch/TripleReactionResultAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

TripleReactionResultAction::TripleReactionResultAction(LayoutMatchDirect* screen, rules::Cell /*source*/,
                                                       rules::Cell target, const std::string& result1,
                                                       const std::string& result2, const std::string& result3)
    : screen_(screen), cell_(target)
{
    // With an empty result name nothing is taken from the field and nothing is scored. results_
    // stays null, which isFinished answers with true at once.
    if (result1.empty() || result2.empty() || result3.empty())
        return;
    screen_->getTutorial().requestStep("rockz");
    results_[0] = screen_->makeTile(result1);
    results_[1] = screen_->makeTile(result2);
    results_[2] = screen_->makeTile(result3);
    std::vector<rules::Cell> left;
    std::vector<rules::Cell> right;
    std::vector<rules::Cell> up;
    std::vector<rules::Cell> down;
    rules::crossCells(target, screen_->getGridWidth(), screen_->getGridHeight(), left, right, up, down);
    // The taken tiles now belong to this action: its destructor deletes them, and nothing here
    // puts them back.
    screen_->takeTiles(left, rowLeft_);
    screen_->takeTiles(right, rowRight_);
    screen_->takeTiles(up, columnUp_);
    screen_->takeTiles(down, columnDown_);
    animateCrossBurst(*screen_, target.x, target.y, results_[0], results_[1], results_[2], rowLeft_, rowRight_,
                      columnUp_, columnDown_);
    // The arms must be filled by now, since armTiles counts what the four lists hold: 2 left, 3
    // right, 1 up and 4 down give crossPoints(10).
    screen_->addScore(rules::crossPoints(armTiles()));
}

TripleReactionResultAction::~TripleReactionResultAction()
{
    for (RenderedMatch2Element*& result : results_) {
        delete result;
        result = nullptr;
    }
    deleteAll(rowLeft_);
    deleteAll(rowRight_);
    deleteAll(columnUp_);
    deleteAll(columnDown_);
}

int TripleReactionResultAction::armTiles() const
{
    return static_cast<int>(rowLeft_.size() + rowRight_.size() + columnUp_.size() + columnDown_.size());
}

void TripleReactionResultAction::update(float dt)
{
    for (RenderedMatch2Element* result : results_) {
        if (result != nullptr)
            result->update(dt);
    }
    updateAll(rowLeft_, dt);
    updateAll(rowRight_, dt);
    updateAll(columnUp_, dt);
    updateAll(columnDown_, dt);
}

bool TripleReactionResultAction::isFinished() const
{
    // A null result is the early return of the constructor. Testing all three first also keeps the
    // next loop from dereferencing null.
    for (const RenderedMatch2Element* result : results_) {
        if (result == nullptr)
            return true;
    }
    for (const RenderedMatch2Element* result : results_) {
        if (!result->effectorsFinished())
            return false;
    }
    return allFinished(rowLeft_) && allFinished(rowRight_) && allFinished(columnUp_) && allFinished(columnDown_);
}

void TripleReactionResultAction::draw()
{
    // The arms come first, so the three results lie on top of them; the right and down arms are
    // drawn from the end of their lists.
    drawAll(rowLeft_);
    drawAll(columnUp_);
    drawAllReversed(rowRight_);
    drawAllReversed(columnDown_);
    for (RenderedMatch2Element* result : results_) {
        if (result != nullptr)
            result->draw();
    }
}

} // namespace zo_directmatch
