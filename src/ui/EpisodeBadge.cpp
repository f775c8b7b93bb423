#include "ui/EpisodeBadge.h"

#include "application/Application.h"
#include "core/Event.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"

#include <algorithm>

void EpisodeBadge::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Badge::loadFromXml(xmlPath, element);
    if (element != nullptr)
        gameType_ = xmlAttrString(element, "game_type", emptyString);
}

void EpisodeBadge::willAppear()
{
    Badge::willAppear();
    refresh();
}

bool EpisodeBadge::onEvent(const Event& event)
{
    // The events only say that something changed; their data is not read.
    const auto& names = getEventNames();
    if (std::find(names.begin(), names.end(), event.name) != names.end())
        refresh();
    return false;
}

void EpisodeBadge::refresh()
{
    int sum = 0;
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    if (!gameType_.empty() && flow != nullptr) {
        for (const auto& [name, game] : flow->getGames()) {
            if (game && game->getGameType() == gameType_ && game->getBool("new", false))
                ++sum;
        }
    }
    setCounter(sum);
}

void registerEpisodeBadgeClass()
{
    IM_FACTORY_REGISTER("EpisodeBadge", EpisodeBadge);
}
