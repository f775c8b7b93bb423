/*
 * Empties the board and searches it cell by cell for resting or reserving sprites.
 */
#include "minigames/EltsGrid.h"

#include "minigames/RenderedTetrisElement.h"

EltsGrid::~EltsGrid()
{
    // The base destructor drops the rows without deleting sprites, so they are freed here first.
    EltsGrid::clear();
}

void EltsGrid::clear()
{
    for (Row& row : rows) {
        for (GridElement& cell : row) {
            cell.lockTime = 0.0f;
            // A sprite must rest in one cell only, or it would be deleted twice.
            delete cell.sprite;
            cell.sprite = nullptr;
            cell.reservedBy = nullptr;
        }
    }
}

// A null argument matches any cell without a sprite.
bool EltsGrid::containsSprite(const RenderedTetrisElement* sprite) const
{
    for (const Row& row : rows) {
        for (const GridElement& cell : row) {
            if (cell.sprite == sprite)
                return true;
        }
    }
    return false;
}

bool EltsGrid::containsReservation(const RenderedTetrisElement* sprite) const
{
    for (const Row& row : rows) {
        for (const GridElement& cell : row) {
            if (cell.reservedBy == sprite)
                return true;
        }
    }
    return false;
}
