/*
 * Holds the one installed product object in an atomic pointer and gives the optional hooks
 * defaults that do nothing.
 */
#include "model/IZembleGame.h"

#include <atomic>

namespace izemble_game_detail {

// Installed on the set-up thread, read on the main thread afterwards.
std::atomic<IZembleGame*> gCurrentGame{nullptr};

} // namespace izemble_game_detail

IZembleGame::~IZembleGame()
{
    // Clears the holder only if it still points here: setCurrent swaps the pointer before
    // deleting, so a replaced object leaves its successor installed.
    IZembleGame* self = this;
    izemble_game_detail::gCurrentGame.compare_exchange_strong(self, nullptr);
}

bool IZembleGame::hasPlanetNews()
{
    return false;
}

void IZembleGame::afterSetup(Config*) {}

void IZembleGame::updateArtifacts() {}

IZembleGame* IZembleGame::getCurrent()
{
    return izemble_game_detail::gCurrentGame.load();
}

void IZembleGame::setCurrent(IZembleGame* game)
{
    IZembleGame* previous = izemble_game_detail::gCurrentGame.exchange(game);
    if (previous != nullptr && previous != game)
        delete previous;
}
