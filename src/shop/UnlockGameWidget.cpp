/*
 * Runs the sale of a locked package as a chain of message boxes whose answers come back through
 * dialogDidClose. A quest event leads to the offer directly, a promote event by way of an
 * advertisement, and both meet in showUnlockOffer, which stores the package name and price that
 * tryUnlock later charges. A yes that the balance cannot cover leads to the bank question, and the
 * bank's finishing event calls tryUnlock again with the stored values. The play-after-unlock flag
 * travels along this chain and tells tryUnlock to start the episode.
 */
#include "shop/UnlockGameWidget.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/TextFormat.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JMessageBox.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace {

constexpr const char* kQuestUnlock = "quest_unlock";
constexpr const char* kBankFinished = "event_bank_finished";
constexpr const char* kUnlockedForMana = "e_game_unlocked_for_mana";
constexpr const char* kStatEvent = "event_common_send_stat_cstring";
constexpr const char* kUnlockParams = "unlock_params";

void sendStat(const char* statName, const std::string& gameName)
{
    sendNamedEvent(kStatEvent, EventValue(statName), EventValue(gameName));
}

std::string localized(const std::string& key)
{
    return ScreenServices::text(key);
}

// Boxes whose answer needs no handling pass a null delegate. The result may be null, so a caller
// that goes on to use the box has to test it.
JMessageBox* showBox(DialogDelegate* delegate, uint64_t tag, const std::string& text, const std::string& first,
                     const std::string& second)
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->showMessageBox(delegate, tag, text, first, second) : nullptr;
}

} // namespace

// These two requests are heard for the widget's whole life; the bank's event is added only once
// the player agrees to visit the bank.
UnlockGameWidget::UnlockGameWidget()
{
    subscribe(kQuestUnlock);
    subscribe(kPromoteGame);
}

UnlockGameWidget::~UnlockGameWidget()
{
    unsubscribeAll();
}

Commodity* UnlockGameWidget::mana() const
{
    return ScreenServices::commodity("mana");
}

Game* UnlockGameWidget::findGame(const std::string& gameName) const
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getGame(gameName) : nullptr;
}

bool UnlockGameWidget::onEvent(const Event& event)
{
    if (event.name == kQuestUnlock) {
        onQuestUnlock(event.data.json());
    } else if (event.name == kPromoteGame) {
        if (const char* name = event.data.text())
            onPromoteGame(name);
    } else if (event.name == kBankFinished) {
        // Dropped before the retry, so one trip to the bank gives one attempt and a later visit
        // started elsewhere charges nothing.
        unsubscribe(kBankFinished);
        tryUnlock();
        // tryUnlock leaves the flag set when the balance is still short; cleared here, it cannot
        // start an episode after some later, unrelated offer.
        playAfterUnlock_ = false;
    }
    return false;
}

// A package without an episode gives empty text just as an unknown one does, and callers stop on
// empty text before parsing it.
std::string UnlockGameWidget::getUnlockParams(const std::string& gameName)
{
    Game* game = findGame(gameName);
    if (game == nullptr || game->getEpisode() == nullptr)
        return std::string();
    return game->getEpisode()->getString(kUnlockParams, std::string());
}

bool UnlockGameWidget::isGameUnlocked(const std::string& gameName)
{
    Game* game = findGame(gameName);
    return game != nullptr && game->isUnlocked();
}

std::string UnlockGameWidget::getGameType(const std::string& gameName)
{
    Game* game = findGame(gameName);
    return game != nullptr ? game->getGameType() : std::string();
}

void UnlockGameWidget::unlockGame(const std::string& gameName)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->unlockGame(gameName, true) : nullptr;
    sendNamedEvent(kUnlockedForMana, EventValue(game));
}

bool UnlockGameWidget::isBlockedByKidsSafe(Json& params)
{
    if (params.isEmpty())
        return false;
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr && flow->isBlockedByKidsSafe(params.get("game").asString());
}

// Each sellMode entry is parsed to a game type and compared with the device's own. A sellMode that
// is not an array means the package is sold nowhere, and without a device the edition counts as 0.
bool UnlockGameWidget::isSoldInEdition(Json& params)
{
    if (params.isEmpty())
        return false;
    JsonNode modes = params.get("sellMode");
    if (!modes.isArray())
        return false;
    Device* device = Device::instance();
    const int edition = device != nullptr ? device->getGameType() : 0;
    for (int i = 0; i < modes.childCount(); ++i)
        if (Device::parseGameType(modes.at(i).asString()) == edition)
            return true;
    return false;
}

// A value here says only that the package is on sale; kids-safe mode, ownership and the balance
// are checked elsewhere.
std::optional<uint64_t> UnlockGameWidget::offeredPrice(const std::string& gameName)
{
    const std::string text = getUnlockParams(gameName);
    if (text.empty())
        return std::nullopt;
    Json params(text);
    if (!isSoldInEdition(params))
        return std::nullopt;
    return getUnlockPrice(gameName);
}

uint64_t UnlockGameWidget::getUnlockPrice(const std::string& gameName)
{
    if (gameName.empty())
        return 0;
    const std::string type = getGameType(gameName);
    Device* device = Device::instance();
    const std::string edition = device != nullptr ? device->getGameTypeName() : std::string();
    // Ordered from the most specific key to the most general. For a package "quest_1" of type
    // "quest" in an edition "free" the tries are price_unlock_game_quest_1_free,
    // price_unlock_game_quest_1, price_unlock_quest_free, price_unlock_quest,
    // price_unlock_def_free and price_unlock_def.
    const std::string keys[] = {
        fmt::format("price_unlock_game_{}_{}", gameName, edition),
        fmt::format("price_unlock_game_{}", gameName),
        fmt::format("price_unlock_{}_{}", type, edition),
        fmt::format("price_unlock_{}", type),
        fmt::format("price_unlock_def_{}", edition),
        "price_unlock_def",
    };
    uint64_t value = 0;
    if (Config* config = ScreenServices::config()) {
        for (const std::string& key : keys) {
            if (config->hasKey(key)) {
                // Read by the price rule: a value that is no price gives the
                // default below.
                if (!ConfigAmounts::readPrice(config, key, value))
                    value = 0;
                // The first key present ends the search even if its value was unreadable, so a bad
                // specific price gives 50 and not the price of a more general key.
                break;
            }
        }
    }
    // Zero means no usable price, so a configured 0 also gives 50; only an empty name, answered at
    // the top, yields 0.
    return value != 0 ? value : 50;
}

void UnlockGameWidget::onQuestUnlock(Json* document)
{
    if (document == nullptr || document->isEmpty())
        return;
    gameName_ = document->get("game").asString();
    const std::string text = getUnlockParams(gameName_);
    if (text.empty())
        return;
    Json params(text);
    // Tested before the price, so a blocked package gets the notice in place of an offer.
    if (isBlockedByKidsSafe(params)) {
        showBox(nullptr, kInfoTag, "PINCODE_TITLE", "MESSAGEBOX_CONTINUE", std::string());
        return;
    }
    if (offeredPrice(gameName_)) {
        showUnlockOffer(params);
        return;
    }
    const std::string gameKey = params.get("unlock_gamename").asString();
    const std::string unlockMsg = params.get("unlockMsg").asString();
    // With unlock_gamename given, unlockMsg is a template filled with the localized package name;
    // otherwise the bare key goes to the box.
    const std::string message =
        gameKey.empty() ? unlockMsg : formatText(localized(unlockMsg), localized(gameKey));
    showBox(nullptr, kInfoTag, message, "MESSAGEBOX_CONTINUE", std::string());
}

void UnlockGameWidget::showUnlockOffer(Json& params)
{
    if (params.isEmpty() || mana() == nullptr)
        return;
    const std::string game = params.get("game").asString();
    if (findGame(game) == nullptr || isGameUnlocked(game))
        return;
    const std::optional<uint64_t> price = offeredPrice(game);
    if (!price)
        return;
    // Stored together because the answer arrives later with just the dialog and its tag. tryUnlock
    // charges this price, the one the player saw, without reading the config again.
    gameName_ = game;
    price_ = *price;
    // Both lines are localized here because the box gets them joined into one text. A player who
    // came through the advertisement reads promoMsg, one who tapped the package unlockMsg.
    const std::string first = localized(params.get(playAfterUnlock_ ? "promoMsg" : "unlockMsg").asString());
    JsonNode buy = params.get("buyMsg");
    const std::string second = localized(!buy.isNull() ? buy.asString() : defaultBuyMessage_);
    bankMessage_ = params.get("bankMsg").asString();
    if (JMessageBox* box = showBox(this, kOfferTag, first + "\n" + second, "MESSAGEBOX_YES", "MESSAGEBOX_NO"))
        box->setPrice(fmt::format("{}", price_));
}

void UnlockGameWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr)
        return;
    // Any answer but the left button ends the sale, whichever box it came from, and lets the next
    // advertisement appear.
    if (box->getResult() != JMessageBox::kResultLeft) {
        playAfterUnlock_ = false;
        promoPending_ = false;
        return;
    }
    if (tag == kPromoTag) {
        promoPending_ = false;
        // The package may have been unlocked while the advertisement stood open, so its state is
        // read again.
        if (isGameUnlocked(gameName_))
            return;
        const std::string text = getUnlockParams(gameName_);
        // Must be set before showUnlockOffer, which chooses its text by this flag.
        playAfterUnlock_ = true;
        if (!text.empty()) {
            Json params(text);
            showUnlockOffer(params);
            sendStat("STAT_GAME_PROMO_CONFIRMED", gameName_);
        }
    } else if (tag == kBankTag) {
        // Subscribed before the layout changes, so that a finishing event sent from then on is
        // heard.
        subscribe(kBankFinished);
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("ShopMoney", std::string());
    } else if (tag == kOfferTag) {
        Commodity* currency = mana();
        // With a currency at hand, false can only mean that the balance is short, so the code
        // below deals with a shortfall alone.
        if (currency == nullptr || tryUnlock())
            return;
        Device* device = Device::instance();
        if (device != nullptr && device->hasInAppSupport()) {
            const std::string format = localized(bankMessage_.empty() ? defaultBankMessage_ : bankMessage_);
            const uint64_t balance = currency->getAmount();
            // The amounts are unsigned and would wrap below zero, hence the floor of 0. A price of
            // 50 with a balance of 30 gives 20.
            const uint64_t missing = price_ > balance ? price_ - balance : 0;
            const std::string text = format.empty() ? std::string() : formatText(format, missing);
            showBox(this, kBankTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        } else {
            showBox(this, kNoStoreTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL", std::string());
        }
    }
}

bool UnlockGameWidget::tryUnlock()
{
    // A second confirmed offer, or the return from the bank after the package
    // was unlocked another way, must not charge again.
    if (!isGameUnlocked(gameName_)) {
        Config* config = ScreenServices::config();
        const bool unlimited = config != nullptr && config->getBool(cfgkey::mana_unlimited_purchased);
        // Unlimited mana skips both the balance test and the charge.
        if (!unlimited) {
            Commodity* currency = mana();
            if (currency == nullptr || price_ > currency->getAmount())
                return false;
            currency->consume(price_);
        }
        unlockGame(gameName_);
    }
    // Also reached for a package that was already unlocked, so a player who came through the
    // advertisement still gets the episode started.
    if (playAfterUnlock_) {
        CommandDispatcher::instance().dispatch(Command("play_episode", {gameName_}, ""));
        playAfterUnlock_ = false;
    }
    return true;
}

void UnlockGameWidget::onPromoteGame(const std::string& gameName)
{
    if (isGameUnlocked(gameName))
        return;
    const std::string text = getUnlockParams(gameName);
    if (text.empty())
        return;
    Json params(text);
    if (!isSoldInEdition(params))
        return;
    gameName_ = gameName;
    std::string layout = params.get("promoDialog").asString();
    if (layout.empty())
        layout = kDefaultPromoDialog;
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    Config* config = ScreenServices::config();
    if (services == nullptr || device == nullptr || config == nullptr)
        return;
    std::string content;
    // A trial read: the content is not used, but a layout that cannot be read must not be shown.
    // The pending flag keeps a second advertisement from opening over the first.
    if (!device->readResource(services->getAspectPath(layout), content) || promoPending_)
        return;
    // Kept per package, so one advertisement does not silence another. With a session begun at
    // 1000, a last showing at 1200 stops here and one at 900 goes on.
    const std::string lastShowKey = std::string(cfgkey::quest_promo_last_show) + "_" + gameName;
    if (config->getUInt(lastShowKey) > config->getUInt(cfgkey::social_net_session_begin))
        return;
    promoPending_ = true;
    sendStat("STAT_GAME_PROMO_SHOWN", gameName_);
    services->showMessageBoxOfType(layout, this, kPromoTag, " ", " ", " ");
    // A negative clock cast to unsigned would become a huge time, later than the session's begin,
    // and would suppress later advertisements; it is raised to 0 first.
    config->setUInt(lastShowKey, static_cast<uint64_t>(std::max<int64_t>(ScreenServices::currentTime(), 0)));
}
