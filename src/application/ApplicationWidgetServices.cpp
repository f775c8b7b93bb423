// The application's answers to the WidgetServices table.
#include "application/ApplicationServices.h"

#include "ads/LootsieImpl.h"

#include "application/Application.h"
#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "types/ofPoint.h"
#include "ui/Layout.h"
#include "ui/PackageReading.h"

namespace application_widget_services_detail {

// Returns null while no application exists, so callers need one null test for both a missing
// application and a missing flow.
GameFlow* applicationGameFlow()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

InAppManager* applicationInAppManager()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getInAppManager() : nullptr;
}

} // namespace application_widget_services_detail

LayoutManager* ApplicationServices::getLayoutManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getLayoutManager() : nullptr;
}

Widget* ApplicationServices::getCurrentScreen() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCurrentLayout() : nullptr;
}

Widget* ApplicationServices::getOverlayRoot() const
{
    Application* application = Application::instance();
    return application != nullptr ? &application->getOverlayRoot() : nullptr;
}

// Without an application the path comes back as it was given, so the caller still has a path to
// work with instead of an empty string.
std::string ApplicationServices::getAspectPath(const std::string& relative) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getAspectPath(relative) : relative;
}

bool ApplicationServices::canShowDialogs() const
{
    Application* application = Application::instance();
    return application != nullptr && application->canShowDialogs();
}

// Dialogs are held back while the reward page is showing. A null result from peek means there is
// no reward page to wait for, so nothing is held back.
bool ApplicationServices::holdsDialogsBack() const
{
    LootsieImpl* rewards = LootsieImpl::peek();
    return rewards != nullptr && !rewards->isRewardPageHidden();
}

DialogManager* ApplicationServices::getDialogManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getDialogManager() : nullptr;
}

void ApplicationServices::showExitGameBox()
{
    if (Application* application = Application::instance())
        application->showExitGameBox();
}

bool ApplicationServices::getLastTouch(ofPoint& point) const
{
    Application* application = Application::instance();
    if (application == nullptr)
        return false;
    point = application->getLastTouch();
    return true;
}

// Plays a full tap by sending a press and then a release at the same point. Both go to the one
// application pointer fetched here, and without an application nothing is sent.
void ApplicationServices::tapScreen(const ofPoint& point)
{
    if (Application* application = Application::instance()) {
        application->touchDown(point);
        application->touchUp(point);
    }
}

QuoteManager* ApplicationServices::getQuoteManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getQuoteManager() : nullptr;
}

// Copies the state of one package into out, taking the current package for an empty name. On false
// nothing in out has been written, so whatever the caller put there remains.
bool ApplicationServices::readPackage(const std::string& name, PackageReading& out) const
{
    GameFlow* flow = application_widget_services_detail::applicationGameFlow();
    Game* game = flow == nullptr ? nullptr : name.empty() ? flow->getCurrentGame() : flow->getGame(name);
    if (game == nullptr)
        return false;
    out.completed = game->isCompleted();
    out.unlocked = game->isUnlocked();
    Game::Progress progress = game->getProgress(false, false);
    out.done = progress.first;
    out.total = progress.second;
    out.lastViewedProgress = game->getInt("last_viewed_progress", 0);
    return true;
}

// Reads a property of the current package as text, and returns false with value untouched when
// there is no flow, no current package or no such property.
bool ApplicationServices::readCurrentPackageProperty(const std::string& name, std::string& value) const
{
    GameFlow* flow = application_widget_services_detail::applicationGameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return false;
    const StringStringProperty& properties = *game;
    // Testing for the property first lets the caller tell a missing one from one that is present
    // with an empty value.
    if (!properties.has(name))
        return false;
    value = properties.getString(name);
    return true;
}

// For example, of three packages with the asked type of which two have "new" set, the result is 2.
// Without a flow it is 0.
int ApplicationServices::countNewPackages(const std::string& gameType) const
{
    int count = 0;
    if (GameFlow* flow = application_widget_services_detail::applicationGameFlow()) {
        for (const auto& [name, game] : flow->getGames()) {
            if (game && game->getGameType() == gameType && game->getBool("new", false))
                ++count;
        }
    }
    return count;
}

bool ApplicationServices::readGoodAmount(const std::string& good, uint64_t& amount) const
{
    Application* application = Application::instance();
    Commodity* commodity = application != nullptr ? application->getCommodity(good) : nullptr;
    if (commodity == nullptr)
        return false;
    amount = commodity->getAmount();
    return true;
}

bool ApplicationServices::hasRunningOffers() const
{
    return AutoOffers::doWeHaveOffers();
}

bool ApplicationServices::isStarterKitOffered() const
{
    return isStarterKitOfferAvailable();
}

// Looks the product up by store id, while hasInAppBonus looks it up by key; the two are not
// interchangeable. An empty result means no product was found.
std::string ApplicationServices::getInAppKeyOfStoreId(const std::string& storeId) const
{
    InAppManager* manager = application_widget_services_detail::applicationInAppManager();
    const InAppProduct* product = manager != nullptr ? manager->getProductById(storeId) : nullptr;
    return product != nullptr ? product->getKey() : std::string();
}

bool ApplicationServices::hasInAppBonus(const std::string& key) const
{
    InAppManager* manager = application_widget_services_detail::applicationInAppManager();
    const InAppProduct* product = manager != nullptr ? manager->getProduct(key) : nullptr;
    // Starts at zero because zero is read below as a bonus without an end time. With an end of
    // 1000 the bonus counts at time 999 but no longer at 1000.
    int64_t end = 0;
    if (product == nullptr || product->getBonus(&end) == nullptr)
        return false;
    // A bonus whose end has passed is no bonus.
    return end == 0 || end > getCurrentTime();
}

// Returns null without passing the delegate on when there is no application. A delegate that
// deletes itself when its box closes, as BuyInAppMessageBox does, then stays with the caller.
JMessageBox* ApplicationServices::showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                                const std::string& firstCaption, const std::string& secondCaption)
{
    Application* application = Application::instance();
    return application != nullptr ? application->showMessageBox(delegate, tag, text, firstCaption, secondCaption)
                                   : nullptr;
}
