/*
 * Brings a package up to its episode's version by making the start elements initial and opening
 * those with no count.
 */
#include "model/EpisodeConverter.h"

#include "model/Game.h"
#include "model/LogicEpisode.h"

void EpisodeConverter::convert(Game* game)
{
    if (game == nullptr || game->getEpisode() == nullptr)
        return;
    const LogicEpisode* episode = game->getEpisode();
    for (const std::string& name : episode->getStartElements()) {
        Game::ElementInfo* element = game->findElement(name);
        if (element == nullptr || element->getInitial() == 1)
            continue;
        element->setInitial(1);
        // A count of 0 becomes 1 on opening; higher counts stay untouched.
        if (element->getCount() == 0)
            game->openElement(name, 0, true);
    }
    game->setEpisodeVersion(episode->getVersion());
}
