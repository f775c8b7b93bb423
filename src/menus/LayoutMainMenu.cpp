/*
 * Runs the main menu: it asks for rewards on appearing, presents at most one offer per process,
 * and turns clicks into events or a link. Packages start through handleCommand, which finds the
 * game and hands over to QuestsMenu. When that asks a replay question, replayPackage_ carries the
 * package name across to dialogDidClose, which starts it on a yes.
 */
#include "menus/LayoutMainMenu.h"

#include "bonus/AutoOffers.h"
#include "bonus/MessageBoxShowInAppBonus.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "menus/QuestsMenu.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "online/Networking.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

// Static, so a menu screen built anew in the same process does not present the offer again.
bool LayoutMainMenu::offerShown_ = false;

LayoutMainMenu::LayoutMainMenu() = default;

LayoutMainMenu::~LayoutMainMenu()
{
    endLiveness();
}

void LayoutMainMenu::willAppear()
{
    Layout::willAppear();
    setButtonDelegate(this, true);
    ScreenServices* services = ScreenServices::instance();
    if (Networking* server = services != nullptr ? services->getNetworking() : nullptr)
        server->requestReward();
    if (!offerShown_)
        offerOnce();
}

void LayoutMainMenu::offerOnce()
{
    // The low-mana offer goes first; the bonus box is considered only when this call answers
    // false, so the two are not presented together.
    if (AutoOffers::instance()->showLowManaOfferIfActive()) {
        offerShown_ = true;
        return;
    }
    // Leaving here keeps offerShown_ false, so the next appearance tries again.
    if (!MessageBoxShowInAppBonus::shouldShow())
        return;
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    // The menu owns the box and the queue gets a plain pointer, so the box is held in a member
    // rather than in a local, which would destroy it on return.
    bonusBox_ = std::make_unique<MessageBoxShowInAppBonus>();
    services->queueOwnMessageBox(bonusBox_.get(), nullptr, 0);
    offerShown_ = true;
}

void LayoutMainMenu::didAppear() {}

void LayoutMainMenu::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->getName();
    if (name == "play") {
        collapseData_ = {"play"};
        sendNamedEvent("collapse", EventValue(static_cast<Layout*>(this)), EventValue(collapseData_));
    } else if (name == "update") {
        Config* config = ScreenServices::config();
        const std::string link = config != nullptr ? config->getString("social_net_update_url") : std::string();
        if (!link.empty())
            if (Device* device = Device::instance())
                device->openLink(link);
    } else if (name == "facebook") {
        sendNamedEvent("event_facebook_click", EventValue(static_cast<Layout*>(this)));
    } else if (name == "twitter") {
        sendNamedEvent("event_twitter_click", EventValue(static_cast<Layout*>(this)));
    } else if (name == "googleplus") {
        sendNamedEvent("event_googleplus_click", EventValue(static_cast<Layout*>(this)));
    } else if (name == "exit") {
        sendNamedEvent("event_application_exit", EventValue(static_cast<Layout*>(this)));
    }
}

bool LayoutMainMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != "play_episode" || params.empty())
        return false;
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(params[0]) : nullptr;
    // A null flow leaves game null as well, so this one check also covers the use of flow below.
    if (game == nullptr)
        return false;
    // The player has looked at the package: its kind is no longer new.
    flow->clearNewFlagForType(game->getGameType());
    // The second parameter is optional: {"ep1"} passes an empty layout parameter, {"ep1", "x"}
    // passes "x".
    QuestsMenu::playOrAskReplay(*game, params[0], params.size() > 1 ? params[1] : std::string(), this, replayPackage_);
    return true;
}

void LayoutMainMenu::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The tag singles out the replay question, so a yes to a box with another tag starts nothing.
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && tag == QuestsMenu::kReplayTag)
        QuestsMenu::playPackage(replayPackage_, std::string());
}
