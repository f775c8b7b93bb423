/*
 * Shows how many new packages its game type has, asking the application for the number at each
 * refresh.
 */
#include "ui/EpisodeBadge.h"

#include "core/Event.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/WidgetServices.h"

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
    // Events outside the badge's own list leave the counter as it is.
    if (std::find(names.begin(), names.end(), event.name) != names.end())
        refresh();
    return false;
}

void EpisodeBadge::refresh()
{
    WidgetServices* services = WidgetServices::instance();
    // The count is set afresh, not added to, so repeated events do no harm. Without a game type or
    // services it is 0.
    setCounter(gameType_.empty() || services == nullptr ? 0 : services->countNewPackages(gameType_));
}

void registerEpisodeBadgeClass()
{
    IM_FACTORY_REGISTER("EpisodeBadge", EpisodeBadge);
}
