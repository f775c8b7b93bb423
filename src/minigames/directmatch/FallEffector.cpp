/*
 * Drops one tile by adding a growing step to its y, then clamps it to the target cell's centre and
 * triggers the landing.
 */
#include "minigames/directmatch/FallEffector.h"

#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "minigames/directmatch/TileAnimations.h"

namespace zo_directmatch {

FallEffector::FallEffector(LayoutMatchDirect* screen, int column, int row, RenderedMatch2Element* tile, float delay)
    : graphic::Effector(delay, delay, true), screen(screen), targetColumn(column), targetRow(row), tile(tile)
{
}

void FallEffector::update(float dt)
{
    lastFrameTime = dt;
    time += speed * dt;
    process();
}

void FallEffector::apply()
{
    if (tile == nullptr || screen == nullptr)
        return;
    // The velocity is a distance per update: with acceleration 50 and dt 0.02 it grows by 1, so
    // the tile moves 1, then 2, then 3.
    velocity += acceleration * lastFrameTime;
    // Looked up on each call, because dropColumn can retarget a fall that is already running.
    const float targetY = screen->cellCentre(targetColumn, targetRow).y;
    ofPoint position = tile->getPosition();
    const float y = position.y + velocity;
    if (y > targetY) {
        position.y = targetY;
        loop = false;
    } else {
        position.y = y;
    }
    tile->setPosition(position);
}

void FallEffector::onEnd()
{
    if (tile == nullptr)
        return;
    animateLanding(tile);
    if (screen != nullptr)
        screen->playLandingClick();
}

} // namespace zo_directmatch
