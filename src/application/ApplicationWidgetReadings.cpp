/*
 * Fills a WidgetReadings table with callables that read packages, goods, configuration flags and
 * quotes, and hands the finished table to setWidgetReadings. The callables capture nothing: they
 * look up the application again on each call, so the table can be installed before an application
 * exists and holds no pointer to one. With no application they answer false, zero or null.
 */
#include "application/ApplicationWidgetReadings.h"

#include "application/Application.h"
#include "core/Config.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "shop/Commodity.h"
#include "ui/WidgetReadings.h"

#include <utility>

namespace {

GameFlow* currentFlow()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

} // namespace

void installWidgetReadings()
{
    WidgetReadings readings;
    readings.package = [](const std::string& name, PackageReading& out) {
        GameFlow* flow = currentFlow();
        // An empty name stands for the current package, any other is looked up by name; without a
        // flow both are skipped and game stays null.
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
    };
    readings.newPackages = [](const std::string& gameType) {
        int count = 0;
        if (GameFlow* flow = currentFlow()) {
            for (const auto& [name, game] : flow->getGames()) {
                // A null entry is skipped before it is read, and a package without a "new" value
                // counts as not new.
                if (game && game->getGameType() == gameType && game->getBool("new", false))
                    ++count;
            }
        }
        return count;
    };
    readings.goodAmount = [](const std::string& good, uint64_t& amount) {
        Application* application = Application::instance();
        Commodity* commodity = application != nullptr ? application->getCommodity(good) : nullptr;
        if (commodity == nullptr)
            return false;
        amount = commodity->getAmount();
        return true;
    };
    readings.configFlag = [](const std::string& key) {
        Application* application = Application::instance();
        Config* config = application != nullptr ? application->getConfig() : nullptr;
        return config != nullptr && config->getBool(key);
    };
    readings.quotes = []() -> QuoteManager* {
        Application* application = Application::instance();
        return application != nullptr ? application->getQuoteManager() : nullptr;
    };
    setWidgetReadings(std::move(readings));
}
