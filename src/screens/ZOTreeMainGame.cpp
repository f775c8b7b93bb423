/*
 * Adds the artifacts box to the episode tree and carries out the player's answer. A locked episode
 * or a queued message first names the pending package, then queueArtifactsBox fills the box and
 * queues it. The answer comes back through dialogDidClose, which acts on the pending package, so
 * that name must be set before the box is queued.
 */
#include "screens/ZOTreeMainGame.h"

#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JMessageBox.h"

// One box serves all episodes: it is made once and gets new artifacts each time it is queued.
ZOTreeMainGame::ZOTreeMainGame() : artifactsBox_(std::make_unique<ArtifactsEpisodeMessageBox>()) {}

ZOTreeMainGame::~ZOTreeMainGame() = default;

void ZOTreeMainGame::willAppear()
{
    TreeMainGame::willAppear();
    if (!ScreenServices::popMessage("show_a_msg").empty())
        showArtifactsMessage();
}

void ZOTreeMainGame::showArtifactsMessage()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr || flow->getCurrentGame() == nullptr)
        return;
    // The box speaks of the current game: skipping concerns that one.
    setPendingPackage(flow->getCurrentGameName());
    queueArtifactsBox(flow->getCurrentGameName());
}

void ZOTreeMainGame::episodeLocked(const std::string& package)
{
    setPendingPackage(package);
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    // Locked episodes become the current game even though they are not played yet.
    flow->setCurrentGame(package);
    queueArtifactsBox(package);
}

void ZOTreeMainGame::queueArtifactsBox(const std::string& package)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    ScreenServices* services = ScreenServices::instance();
    if (episode == nullptr || services == nullptr)
        return;
    artifactsBox_->setArtifacts(episode->getNeedArtifacts());
    artifactsBox_->setDialogId(kArtifactsDialogId);
    // The queue gets a plain pointer while artifactsBox_ keeps the ownership, and passing this
    // tree as the listener brings the answer to dialogDidClose.
    services->queueOwnMessageBox(artifactsBox_.get(), this, 0);
}

void ZOTreeMainGame::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    // The dialog id, not the tag, tells the boxes apart, since the boxes queued here all use tag
    // 0. Closing the "no_mana" box therefore goes to the base class.
    if (dialog == nullptr || dialog->getDialogId() != kArtifactsDialogId) {
        TreeMainGame::dialogDidClose(dialog, tag);
        return;
    }
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    const int result = box != nullptr ? box->getResult() : JMessageBox::kResultNone;
    ScreenServices* services = ScreenServices::instance();
    if (result == JMessageBox::kResultLeft) {
        if (services != nullptr)
            services->changeLayout("ArtifactsMenu", std::string());
    } else if (result == JMessageBox::kResultMiddle) {
        // Plays on without marking the game as openable or charging mana.
        playEpisode(getPendingPackage(), std::string());
    } else if (result == JMessageBox::kResultRight) {
        skipArtifacts();
    }
}

void ZOTreeMainGame::openAndPlay(const std::string& package)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    if (game == nullptr)
        return;
    game->setCanOpened(true);
    // The flag is saved before play begins, so the skipped requirement is on file by then.
    game->saveToFile();
    playEpisode(package, std::string());
}

void ZOTreeMainGame::skipArtifacts()
{
    // Taken as a copy, so the name stays the same through the charge and the start of play.
    const std::string package = getPendingPackage();
    GameFlow* flow = ScreenServices::gameFlow();
    // A name without a game is neither charged nor changed.
    if (flow == nullptr || flow->getGame(package) == nullptr)
        return;
    Device* device = Device::instance();
    if (device != nullptr && device->getGameType() == Device::GAME_TYPE_PAID) {
        openAndPlay(package);
        return;
    }
    ScreenServices* services = ScreenServices::instance();
    Config* config = ScreenServices::config();
    // A price that is no price by the amount rule opens nothing for mana.
    uint64_t price = 0;
    if (!ConfigAmounts::readPrice(config, cfgkey::mana_for_open_episode, price))
        return;
    const bool unlimited = config != nullptr && config->getBool(cfgkey::mana_unlimited_purchased);
    // A missing "mana" good holds nothing.
    Commodity* mana = services != nullptr ? services->getCommodity("mana") : nullptr;
    const uint64_t held = mana != nullptr ? mana->getAmount() : 0;
    // With a price of 50, holding 50 is enough and 49 is not. A missing good holds 0, so it passes
    // only for a price of 0 or with unlimited mana.
    if (held >= price || unlimited) {
        // The price is taken before the episode opens, and the earlier check has already made sure
        // that the game exists.
        if (mana != nullptr)
            mana->consume(price);
        openAndPlay(package);
        return;
    }
    if (services == nullptr)
        return;
    if (device != nullptr && device->hasInAppSupport()) {
        // The id marks this box for whoever handles its closing; the box without in-app support
        // gets none here.
        if (JMessageBox* box = services->showMessageBox(this, 0, "ENOUGH_MANA", "MESSAGEBOX_YES", "MESSAGEBOX_NO"))
            box->setDialogId("no_mana");
    } else {
        services->showMessageBox(this, 0, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", std::string());
    }
}
