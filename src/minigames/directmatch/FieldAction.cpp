/*
 * Helpers that apply one operation to a list of tiles and tolerate null entries in it.
 */
#include "minigames/directmatch/FieldAction.h"

#include "minigames/directmatch/RenderedMatch2Element.h"

namespace zo_directmatch {

bool FieldAction::allFinished(const std::vector<RenderedMatch2Element*>& tiles)
{
    // An empty list has nothing to wait for and counts as finished.
    for (const RenderedMatch2Element* tile : tiles) {
        if (tile != nullptr && !tile->effectorsFinished())
            return false;
    }
    return true;
}

void FieldAction::updateAll(const std::vector<RenderedMatch2Element*>& tiles, float dt)
{
    for (RenderedMatch2Element* tile : tiles) {
        if (tile != nullptr)
            tile->update(dt);
    }
}

void FieldAction::drawAll(const std::vector<RenderedMatch2Element*>& tiles)
{
    for (RenderedMatch2Element* tile : tiles) {
        if (tile != nullptr)
            tile->draw();
    }
}

void FieldAction::drawAllReversed(const std::vector<RenderedMatch2Element*>& tiles)
{
    // The first tile is drawn last and so ends up on top.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if (*it != nullptr)
            (*it)->draw();
    }
}

void FieldAction::deleteAll(std::vector<RenderedMatch2Element*>& tiles)
{
    for (RenderedMatch2Element* tile : tiles)
        delete tile;
    // Without this the list would keep pointers to deleted tiles, and a second call would delete
    // them again.
    tiles.clear();
}

} // namespace zo_directmatch
