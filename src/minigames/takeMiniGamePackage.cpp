/*
 * Switches the game flow to a package and returns its game.
 */
#include "minigames/takeMiniGamePackage.h"

#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

Game* takeMiniGamePackage(const char* package, const char* who)
{
    Game* game = nullptr;
    if (GameFlow* flow = ScreenServices::gameFlow()) {
        flow->setCurrentGame(package);
        // Comparing the name proves the switch happened, so a previously current game is not
        // returned by mistake.
        if (flow->getCurrentGameName() == package)
            game = flow->getCurrentGame();
    }
    if (game == nullptr)
        ofLog(OF_LOG_WARNING, "%s: there is no package \"%s\"; the game stays empty", who, package);
    return game;
}
