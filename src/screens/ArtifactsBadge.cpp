/*
 * Completes the base badge's appearance before the current game makes its announcement; without a
 * current game nothing is announced.
 */
#include "screens/ArtifactsBadge.h"

#include "model/IZembleGame.h"

void ArtifactsBadge::willAppear()
{
    Badge::willAppear();
    if (IZembleGame* game = IZembleGame::getCurrent())
        game->announceNewArtifacts();
}
