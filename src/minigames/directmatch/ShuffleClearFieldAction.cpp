/*
 * Takes the resting tiles off the field, gives them staggered spin-outs and keeps them until the
 * action is destroyed. The falling grid is emptied in the same constructor, before the animation
 * plays.
 */
#include "minigames/directmatch/ShuffleClearFieldAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

ShuffleClearFieldAction::ShuffleClearFieldAction(LayoutMatchDirect* screen) : screen_(screen)
{
    const int width = screen_->getGridWidth();
    const int height = screen_->getGridHeight();
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            RenderedMatch2Element* tile = screen_->takeTile(column, row);
            if (tile == nullptr)
                continue;
            // A column starts 0.25 after the one to its left, a tile 0.0625 after the one below:
            // column 2, second row from the bottom, starts at 0.5 + 0.0625 = 0.5625.
            animateSpinOut(tile, static_cast<float>(column) * 0.25f + static_cast<float>(height - 1 - row) * 0.0625f,
                           1);
            tiles_.push_back(tile);
        }
    }
    Grid& falling = screen_->fallingGrid();
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            // These tiles join no list, so they are freed here and their slots nulled to leave no
            // dangling pointer.
            delete falling.get(column, row);
            falling.set(column, row, nullptr);
        }
    }
}

ShuffleClearFieldAction::~ShuffleClearFieldAction()
{
    deleteAll(tiles_);
}

void ShuffleClearFieldAction::update(float dt)
{
    updateAll(tiles_, dt);
}

bool ShuffleClearFieldAction::isFinished() const
{
    return allFinished(tiles_);
}

void ShuffleClearFieldAction::draw()
{
    drawAll(tiles_);
}

} // namespace zo_directmatch
