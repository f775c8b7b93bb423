/*
 * Connects the cloud buttons of a menu screen to the cloud manager and decides when the badge
 * shows. The badge depends on a config flag and on how far the player has come; the first click
 * clears the flag, so later updateBadge calls keep the badge hidden.
 */
#include "online/CloudSyncControl.h"

#include "core/Config.h"
#include "core/Device.h"
#include "model/GameFlow.h"
#include "online/CloudManager.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JImage.h"

// The limits are exclusive: for "ZembleVask" 2 opened elements give no badge and 3 do. Any other
// id, the empty one included, gets the badge even at 0.
bool CloudSyncControl::badgeWanted(const std::string& gameId, size_t opened)
{
    if (gameId == "ZembleOrin")
        return opened > 4;
    if (gameId == "ZembleVask")
        return opened > 2;
    if (gameId == "ZembleTarrow")
        return opened > 5;
    return true;
}

// Runs on every update, so the delegate is set only where it differs.
void CloudSyncControl::claimButtons()
{
    for (const char* name : {"cloud_steam", "cloud"})
        if (auto* button = findChildAs<JButton>(name, true))
            if (button->getDelegate() != this)
                button->setDelegate(this);
}

void CloudSyncControl::willAppear()
{
    Widget::willAppear();
    claimButtons();
    updateBadge();
}

void CloudSyncControl::update(JTime elapsed)
{
    Widget::update(elapsed);
    // A screen may make itself the delegate of all its buttons after its
    // children appeared; the cloud buttons stay this control's.
    claimButtons();
}

void CloudSyncControl::updateBadge()
{
    auto* badge = findChildAs<JImage>("badge", true);
    if (badge == nullptr)
        return;
    Config* config = ScreenServices::config();
    GameFlow* flow = ScreenServices::gameFlow();
    Device* device = Device::instance();
    bool shown = false;
    // The elements are counted only while the flag is set; without a config or a game flow the
    // badge stays hidden.
    if (config != nullptr && config->getBool("social_net_cloud_blink") && flow != nullptr) {
        const size_t opened = flow->countMainChainElements(std::string(), true).first;
        shown = badgeWanted(device != nullptr ? device->getGameID() : std::string(), opened);
    }
    badge->setVisible(shown);
}

void CloudSyncControl::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    if (CloudManager* manager = services != nullptr ? services->getCloudManager() : nullptr)
        manager->onCloudButton(button->getName() == "cloud_steam" ? 1 : 0);
    if (auto* badge = findChildAs<JImage>("badge", true))
        badge->setVisible(false);
    // The flag is cleared even when no manager was there to take the click.
    if (Config* config = ScreenServices::config())
        config->setBool("social_net_cloud_blink", false);
}
