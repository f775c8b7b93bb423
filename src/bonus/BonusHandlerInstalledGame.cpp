/*
 * Pays the player for installing promoted games and keeps one such game on offer. findOfferedGame
 * puts a copy of a promotion into a process-wide slot, from which load, isAvailable and the
 * description and icon getters read. onAction marks the offered promotion with a need_install_d
 * flag and sends the click. A later check walks the whole promotion list, adds up the rewards of
 * those marked and now installed, and sets installed_d so that they are not counted again.
 */
#include "bonus/BonusHandlerInstalledGame.h"

#include "ads/InstallGamePromo.h"
#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/ServiceHooks.h"
#include "screens/ScreenServices.h"

#include <optional>

namespace {

// Empty until findOfferedGame has found a game. It holds a copy, so it does not depend on the
// promotion list's own items.
std::optional<PromoSlotItem>& offered()
{
    static std::optional<PromoSlotItem> game;
    return game;
}

bool flag(const std::string& key)
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getBool(key);
}

void setFlag(const std::string& key)
{
    if (Config* config = ScreenServices::config())
        config->setBool(key, true);
}

bool installed(const PromoSlotItem& item)
{
    Device* device = Device::instance();
    return device != nullptr && device->canOpenScheme(item.gamePlatformId);
}

} // namespace

std::string BonusHandlerInstalledGame::promoKey(const PromoSlotItem& item)
{
    // Both configuration flags are built from this text; with another form, flags already set
    // would no longer match, and a rewarded game could be offered again.
    return item.store + "_" + item.platform + "_" + item.gameId + "_" + item.gameType;
}

const PromoSlotItem* BonusHandlerInstalledGame::offeredGame()
{
    return offered() ? &*offered() : nullptr;
}

void findOfferedGame()
{
    offered().reset();
    InstallGamePromo& promotions = InstallGamePromo::instance();
    const size_t count = promotions.getCount();
    // The count ends the search after one round when no promotion qualifies.
    for (size_t i = 0; i < count; ++i) {
        const PromoSlotItem* item = promotions.nextItem();
        if (item == nullptr)
            break;
        if (flag("installed_d" + BonusHandlerInstalledGame::promoKey(*item)))
            continue;
        if (!installed(*item)) {
            offered() = *item;
            break;
        }
    }
}

BonusHandlerInstalledGame::BonusHandlerInstalledGame()
{
    // Paired with the unlock in the destructor; copying is deleted in the base, so each lock gets
    // one unlock.
    PromoManager::instance().lock();
}

BonusHandlerInstalledGame::~BonusHandlerInstalledGame()
{
    PromoManager::instance().unlock();
}

void BonusHandlerInstalledGame::load(Json& description)
{
    bonusPack_ = std::make_unique<BonusPack>();
    if (description.isEmpty())
        return;
    const PromoSlotItem* game = offeredGame();
    bonusPack_->stat = "installed_game";
    bonusPack_->header = "Install Game";
    bonusPack_->text = game != nullptr ? std::to_string(game->reward()) : description.get("text").asString();
    // The bonus's own reward reaches the balance: one that is not a credit
    // leaves the pack without mana until a promotion pays.
    uint64_t amount = game != nullptr && game->reward() > 0 ? static_cast<uint64_t>(game->reward()) : 0;
    JsonNode reward = description.get("reward");
    // A game's reward of 40 gives 40, and the description's reward is not used. With no game, or a
    // game reward of 0, the description's one counts; if that is missing, the pack stays without
    // items and nothing is logged.
    if (amount == 0 && (reward.isNull() || !BalanceAmount::readCredit(reward, amount))) {
        if (!reward.isNull())
            BalanceAmount::logRefusal("installed games", "the reward of the bonus", false);
        return;
    }
    BonusPackItem item;
    item.commodity = ScreenServices::commodity("mana");
    item.amount = static_cast<int64_t>(amount);
    item.showAmount = true;
    bonusPack_->items.push_back(item);
}

bool BonusHandlerInstalledGame::isAvailable()
{
    const PromoSlotItem* game = offeredGame();
    return game != nullptr && game->isReady();
}

BonusPack* BonusHandlerInstalledGame::getBonusPack(bool flag)
{
    if (bonusPack_ == nullptr || (flag && bonusPack_->text.empty()))
        return nullptr;
    return bonusPack_.get();
}

std::string BonusHandlerInstalledGame::getDescription()
{
    const PromoSlotItem* game = offeredGame();
    return game != nullptr ? game->gameName : std::string();
}

std::string BonusHandlerInstalledGame::getIcon()
{
    const PromoSlotItem* game = offeredGame();
    ServiceHooks* hooks = ServiceHooks::instance();
    if (game == nullptr || game->shopIcon.empty())
        return std::string();
    return hooks != nullptr ? hooks->getDocumentsPath(game->shopIcon) : game->shopIcon;
}

void BonusHandlerInstalledGame::onAction(const std::string& key)
{
    const PromoSlotItem* game = offeredGame();
    if (game == nullptr)
        return;
    // A copy, since the pointer leads into the shared slot, which findOfferedGame resets.
    PromoSlotItem chosen = *game;
    if (BonusChecker* checker = BonusChecker::instance()) {
        checker->setBonusState(key, 1, false);
        checker->startListening();
    }
    setFlag("need_install_d" + promoKey(chosen));
    InstallGamePromo::instance().sendClick(chosen);
}

void BonusHandlerInstalledGame::check(const std::string& key, CheckResult result)
{
    int64_t sum = 0;
    std::string name;
    InstallGamePromo& promotions = InstallGamePromo::instance();
    for (size_t i = 0; i < promotions.getCount(); ++i) {
        const PromoSlotItem* item = promotions.getItem(i);
        const std::string part = promoKey(*item);
        if (flag("installed_d" + part) || !flag("need_install_d" + part) || !installed(*item))
            continue;
        // From here on the test above skips this promotion, which makes the payment a single one.
        // Rewards of 50 and 30 found in one check are paid together as 80, under the name of the
        // later game.
        setFlag("installed_d" + part);
        name = item->gameName;
        promotions.sendInstalled(*item);
        sum += item->reward();
    }
    if (sum <= 0) {
        result(key, 1, std::string(), this);
        return;
    }
    // The pack is missing if load has not run, and has no items if load found no reward, yet the
    // sum needs a first item to go into.
    if (bonusPack_ == nullptr)
        bonusPack_ = std::make_unique<BonusPack>();
    if (bonusPack_->items.empty())
        bonusPack_->items.push_back(BonusPackItem{ScreenServices::commodity("mana"), 0, true});
    bonusPack_->items.front().amount = sum;
    bonusPack_->header = name;
    // Comes after the flags are set, so the paid game is passed over, and before the event, so its
    // listeners find the new offer.
    findOfferedGame();
    sendNamedEvent(kEventShopBonusUpdateButtons, EventValue(this));
    if (BonusChecker* checker = BonusChecker::instance())
        checker->setBonusState(key, 0, true);
    // Stays last, because the handler may be deleted once the result is delivered.
    result(key, 0, std::string(), this);
}
