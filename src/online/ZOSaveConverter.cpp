/*
 * Grants the winter content to players whose main games are already completed. A config flag makes
 * convertProductSaves() a one-time step, and onSavesReplaced() resets the flag so that downloaded
 * saves are converted as well.
 */
#include "online/ZOSaveConverter.h"

#include "core/Config.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

namespace zosaveconverter_detail {

constexpr char kXmasDone[] = "convert_xmas_ok";

} // namespace zosaveconverter_detail

void ZOSaveConverter::onSavesReplaced()
{
    if (Config* config = ScreenServices::config())
        config->setString(zosaveconverter_detail::kXmasDone, "0");
}

void ZOSaveConverter::convertProductSaves()
{
    Config* config = ScreenServices::config();
    GameFlow* flow = ScreenServices::gameFlow();
    if (config == nullptr || flow == nullptr || config->getBool(zosaveconverter_detail::kXmasDone))
        return;
    Game* snow = flow->getGame("snow");
    Game* tree = flow->getGame("xmastree");
    // Leaves before the flag is written, so the conversion is tried again at the next call.
    if (snow == nullptr || tree == nullptr)
        return;
    const Game::ElementMap& known = flow->getOpenedElementsMap();
    // The map is held by reference, so both answers are taken before openElement() runs and cannot
    // be changed by it.
    const bool snowKnown = known.count("Snow") != 0;
    const bool iceKnown = known.count("Ice") != 0;

    if (Game* second = flow->getGame("main_game_2")) {
        // The save must be loaded before isCompleted() is asked, and the opened elements are
        // written back with saveToFile() below.
        second->load(Game::LOAD_OPEN);
        if (second->isCompleted()) {
            second->openElement("Snow", 0, !snowKnown);
            second->openElement("Ice", 0, !iceKnown);
            second->saveToFile();
        }
    }
    if (Game* first = flow->getGame("main_game_1")) {
        first->load(Game::LOAD_OPEN);
        if (first->isCompleted()) {
            snow->load(Game::LOAD_OPEN);
            flow->unlockGame("snow");
            tree->load(Game::LOAD_OPEN);
            flow->unlockGame("xmastree");
            if (Game* firework = flow->getGame("firework")) {
                firework->load(Game::LOAD_OPEN);
                flow->unlockGame("firework");
            }
        }
    }
    // Set even if neither main game was completed; the conversion then stays off until
    // onSavesReplaced() writes "0".
    config->setString(zosaveconverter_detail::kXmasDone, "1");
}
