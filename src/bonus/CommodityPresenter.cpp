/*
 * Hands out presents while a game screen is shown and counts occurrences towards the next ones.
 * Appearing subscribes to the events of the enabled presents and checks the one-time presents at
 * once. Later events arrive in onEvent and end in checkPresent, which adds the good, notifies and
 * stores the counter in the configuration. Disappearing keeps the subscriptions only while a
 * reaction or result screen is in front; the next layout change then decides whether they end.
 */
#include "bonus/CommodityPresenter.h"

#include "bonus/PresentInfo.h"
#include "bonus/PresentList.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "menus/NotificationInfo3.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/BaseLayoutReaction.h"
#include "screens/LayoutReactionResult.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/Layout.h"

#include <fmt/format.h>

CommodityPresenter::CommodityPresenter() : Widget(kName) {}

void CommodityPresenter::ensure(Widget* screen)
{
    // The search goes through the whole subtree, so repeated calls for one screen add one
    // presenter at most.
    if (screen == nullptr || screen->findChild(kName, true) != nullptr)
        return;
    auto* presenter = new CommodityPresenter();
    presenter->setOwnedByParent(true);
    screen->addChild(presenter, 0, true);
}

void CommodityPresenter::willAppear()
{
    Widget::willAppear();
    // Back on its own screen the presenter need not watch layout changes; didDisappear subscribes
    // to them again.
    unsubscribe(kEventLayoutDidChange);
    for (const PresentInfo& present : PresentList::instance().getPresents()) {
        if (present.enabled)
            subscribe(present.event);
        if (!present.gameID.empty())
            checkPresent(present);
    }
}

void CommodityPresenter::didDisappear()
{
    // The screen that takes the game screen's place is current by now. The
    // reaction and its result stand in front of the game: their discoveries
    // still count, until a screen of another kind is shown.
    ScreenServices* services = ScreenServices::instance();
    if (services != nullptr && isGameSideScreen(services->getCurrentScreen()))
        subscribe(kEventLayoutDidChange);
    else
        unsubscribeAll();
    Widget::didDisappear();
}

bool CommodityPresenter::isGameSideScreen(const Widget* screen)
{
    return dynamic_cast<const BaseLayoutReaction*>(screen) != nullptr ||
           dynamic_cast<const LayoutReactionResult*>(screen) != nullptr;
}

bool CommodityPresenter::isOwnScreen(const Widget* screen) const
{
    // Starts at the parent and climbs, since the presenter may sit anywhere below the screen. A
    // null screen matches nothing, as the loop ends before null is compared.
    for (const Widget* widget = getParent(); widget != nullptr; widget = widget->getParent()) {
        if (widget == screen)
            return true;
    }
    return false;
}

bool CommodityPresenter::onEvent(const Event& event)
{
    if (event.name == kEventLayoutDidChange) {
        const Layout* shown = event.data.object<Layout>();
        if (!isGameSideScreen(shown) && !isOwnScreen(shown))
            unsubscribeAll();
        return false;
    }
    for (const PresentInfo& present : PresentList::instance().getPresents()) {
        if (present.enabled && present.event == event.name)
            checkPresent(present);
    }
    return false;
}

std::string CommodityPresenter::counterKey(const PresentInfo& present)
{
    if (!present.gameID.empty())
        return fmt::format("reward_commodity_{}_for_game_{}", present.rewards, present.gameID);
    return fmt::format("reward_commodity_{}", present.rewards);
}

uint64_t CommodityPresenter::readCounter(const PresentInfo& present)
{
    Config* config = ScreenServices::config();
    return config != nullptr ? config->getUInt(counterKey(present)) : 0;
}

void CommodityPresenter::writeCounter(const PresentInfo& present, uint64_t value)
{
    if (Config* config = ScreenServices::config())
        config->setUInt(counterKey(present), value);
}

void CommodityPresenter::checkPresent(const PresentInfo& present)
{
    Game* game = ScreenServices::currentGame();
    if (game == nullptr || game->getGameType() != present.gameType)
        return;
    Commodity* good = ScreenServices::commodity(present.rewards);
    if (!present.gameID.empty()) {
        // Any counter other than 0 means this one-time present was already given.
        if (readCounter(present) != 0 || good == nullptr || present.quantity == 0)
            return;
        GameFlow* flow = ScreenServices::gameFlow();
        // The game type matched above, but only the very game registered under gameID earns the
        // present.
        if (flow == nullptr || flow->getGame(present.gameID) != game)
            return;
        good->add(static_cast<uint64_t>(present.quantity), false);
        notify(present);
        writeCounter(present, 1);
        return;
    }
    // With openedNumber 3 and a stored 2, count is 3, times is 1 and 0 is stored. If the number in
    // the data was lowered since, a stored 7 gives count 8 and times 2: two portions are added at
    // once and 2 occurrences stay counted.
    uint64_t count = readCounter(present) + 1;
    // A negative number of occurrences reads as a huge one: never reached.
    const uint64_t every = static_cast<uint64_t>(static_cast<int64_t>(present.openedNumber));
    // A present without a quantity (none, or one refused as the file was
    // read) counts its occurrences and grants nothing.
    if (every != 0 && good != nullptr && count >= every) {
        const uint64_t times = count / every;
        count -= times * every;
        if (present.quantity > 0) {
            good->add(saturatingMul(times, static_cast<uint64_t>(present.quantity)), false);
            notify(present);
        }
    }
    writeCounter(present, count);
}

void CommodityPresenter::notify(const PresentInfo& present)
{
    // A present with any of these four texts empty is granted without a notification.
    if (present.infoID.empty() || present.name.empty() || present.title.empty() || present.icon.empty())
        return;
    ScreenServices* services = ScreenServices::instance();
    NotificationMng* log = services != nullptr ? services->getNotificationMng() : nullptr;
    if (log == nullptr)
        return;
    log->add(new NotificationInfo3(present.infoID, present.title, present.name, present.icon, std::string(),
                                   std::string(), std::string()));
}
