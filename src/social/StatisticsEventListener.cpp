/*
 * Turns game events into statistics records. attach stores the destination, fills the table from
 * event names to plain functions and subscribes to each name in it; onEvent then looks an event up
 * and calls its function with the sender, the data and the sink. Simple events share templates
 * that differ in the statistic's name, while others build an amount from an object, a list or
 * JSON. Handlers use the sink without testing it, because onEvent returns early while there is
 * none. When a payload is not of the expected kind, some handlers send an empty amount and others
 * send nothing.
 */
#include "social/Achievement.h"
#include "social/StatisticsEventListener.h"

#include "bonus/BonusPack.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "modes/ArtifactInfo.h"
#include "resources/HttpForm.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "social/SocialManager.h"
#include "social/StatisticsManager.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Handler = StatisticsEventListener::Handler;

// Maps a null text to an empty one, since constructing a std::string from a null pointer is
// undefined.
std::string dataText(const EventValue& data)
{
    const char* text = data.text();
    return text != nullptr ? std::string(text) : std::string();
}

Commodity* commodityOf(const EventValue& value)
{
    return value.object<Commodity>();
}

std::string launchAmount()
{
    // Missing services count as source 0. Any source other than 1 or 2 gives an empty amount, so
    // the launch itself is still reported.
    ScreenServices* services = ScreenServices::instance();
    const int source = services != nullptr ? services->getLaunchSource() : 0;
    if (source == 1)
        return "launch_push_notification";
    if (source == 2)
        return "launch_local_notification";
    return std::string();
}

std::string currentGameName()
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getCurrentGameName() : std::string();
}

std::string currentProgressPercent()
{
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return "0";
    const Game::Progress progress = game->getProgress(false, false);
    // A zero total would divide by zero below, so it reports "0" like a missing game. Otherwise
    // the count is widened to 64 bits before the multiplication by 100, and the division drops the
    // fraction: 7 of 9 gives 700 / 9, sent as "77".
    if (progress.second == 0)
        return "0";
    return std::to_string(static_cast<uint64_t>(progress.first) * 100u / progress.second);
}

std::string oneLineJson(const EventValue& data)
{
    Json* json = data.json();
    return json != nullptr ? json->toString(std::string()) : std::string();
}

// ---- the handler kinds; the statistics name is a template argument so that
// every row stays a plain function.

template <const char* Stat>
void sendEmpty(const EventValue&, const EventValue&, StatisticsManager* sink)
{
    sink->sendEvent(Stat, std::string());
}

template <const char* Stat>
void sendTextEncoded(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    sink->sendEvent(Stat, urlEncode(dataText(data)));
}

// Sends the text as it stands. Moving a table row between this and sendTextEncoded changes the
// reported amount for every text that holds characters the URL encoding replaces.
template <const char* Stat>
void sendTextPlain(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    sink->sendEvent(Stat, dataText(data));
}

template <const char* Stat>
void sendLaunch(const EventValue&, const EventValue&, StatisticsManager* sink)
{
    sink->sendEvent(Stat, launchAmount());
}

// An event without a commodity is still counted, with an empty amount.
template <const char* Stat>
void sendCommodityEncoded(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    Commodity* commodity = commodityOf(data);
    sink->sendEvent(Stat, commodity != nullptr ? urlEncode(commodity->getName()) : std::string());
}

template <const char* Stat>
void sendProgress(const EventValue&, const EventValue&, StatisticsManager* sink)
{
    sink->sendEvent(Stat, currentProgressPercent());
}

// Defines an array whose content is its own name, so STAT_SHOP_OPEN holds "STAT_SHOP_OPEN". The
// detour is needed because a string literal cannot be a template argument, while a constant array
// at namespace scope can. Renaming one of these constants therefore renames the statistic that is
// sent.
#define ZO_STAT(name) constexpr char name[] = #name

ZO_STAT(STAT_SHOP_OPEN);
ZO_STAT(STAT_FACEBOOK_CLICK);
ZO_STAT(STAT_TWITTER_CLICK);
ZO_STAT(STAT_GOOGLEPLUS_CLICK);
ZO_STAT(STAT_UNIVERSE_CLICK);
ZO_STAT(STAT_REVIEW_CLICK);
ZO_STAT(STAT_ARTIFACT_LIST_OPEN);
ZO_STAT(STAT_MANA_DEPLETED);
ZO_STAT(STAT_BANK_OPEN);
ZO_STAT(STAT_ENCYCLOPEDIA_OPEN);
ZO_STAT(STAT_OPEN_UNIVERSE);
ZO_STAT(STAT_EPISODE_1_CLICK);
ZO_STAT(STAT_MAIN_MENU_DIDAPPEAR);
ZO_STAT(STAT_TEASER_SHOWN);
ZO_STAT(STAT_TUTORIAL_COMPLETE);
ZO_STAT(STAT_PLAY_CLICK);
ZO_STAT(STAT_APPLICATION_LAUNCH);
ZO_STAT(STAT_APPLICATION_RETURN);
ZO_STAT(STAT_SHOP_ITEM_CLICK);
ZO_STAT(STAT_INAPP_CLICK);
ZO_STAT(STAT_BANNER_CLICK);
ZO_STAT(STAT_UNIVERSE_BANNER_CLICK);
ZO_STAT(STAT_INAPP_OFFER_CLICK);
ZO_STAT(STAT_SHOP_ITEM_BUY_STATISTIC);
ZO_STAT(STAT_OPEN_GAME_UNIVERSE);
ZO_STAT(STAT_CHANGE_OPTIONS_ADS);
ZO_STAT(STAT_ADS_BUTTON_PRESS);
ZO_STAT(STAT_ADS_BUTTON_CALLBACK);
ZO_STAT(STAT_FORTUNE_SPIN);
ZO_STAT(STAT_FORTUNE_ACTION);
ZO_STAT(STAT_CHANGE_LANGUAGE);
ZO_STAT(STAT_SHOP_ITEM_BUY);
ZO_STAT(STAT_SHOP_ITEM_SOLD);
ZO_STAT(STAT_PUZZLE_OPEN);
ZO_STAT(STAT_PUZZLE_UNDO_USE);
ZO_STAT(STAT_QUEST_OPEN);

#undef ZO_STAT

// Here the sender slot carries the statistic's name as text, not an object, so a caller can report
// a statistic that has no table row of its own. Without a name nothing is sent; without data the
// amount is empty.
void commonSendStat(const EventValue& sender, const EventValue& data, StatisticsManager* sink)
{
    const char* name = sender.text();
    if (name == nullptr)
        return;
    sink->sendEvent(name, urlEncode(dataText(data)));
}

void wikipediaClick(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    // Unlike sendTextPlain, this sends no record at all when the data holds no text.
    if (data.text() != nullptr)
        sink->sendEvent("STAT_WIKIPEDIA_CLICK", dataText(data));
}

void hintUse(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    Commodity* commodity = commodityOf(data);
    // The name goes out without URL encoding, so this event cannot share sendCommodityEncoded.
    sink->sendEvent("STAT_HINT_USE", commodity != nullptr ? commodity->getName() : std::string());
}

void dailyBonusReceive(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    BonusPack* pack = data.object<BonusPack>();
    sink->sendEvent("STAT_DAILY_BONUS_RECEIVE", pack != nullptr ? urlEncode(pack->toJson()) : std::string());
}

// The start-up announcement sends every achievement with an empty name: not counted.
void achievement(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    const Achievement* unlocked = data.object<Achievement>();
    if (unlocked != nullptr && !unlocked->name.empty())
        sink->sendEvent("STAT_ACHIEVEMENT", unlocked->name);
}

// Accepts both payload types: an ArtifactInfo is returned through its BaseInfo base, and the
// second lookup covers a value that holds a BaseInfo directly. Null means neither was found.
const BaseInfo* artifactOf(const EventValue& value)
{
    if (const ArtifactInfo* artifact = value.object<ArtifactInfo>())
        return artifact;
    return value.object<BaseInfo>();
}

void artifactCreation(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    const BaseInfo* artifact = artifactOf(data);
    sink->sendEvent("STAT_ARTIFACT_CREATION", artifact != nullptr ? urlEncode(artifact->getId()) : std::string());
}

// The artifact arrives as the sender and the chosen element names as the data. If either is
// missing, the attempt is still counted with an empty amount.
void artifactCreationAttempt(const EventValue& sender, const EventValue& data, StatisticsManager* sink)
{
    const BaseInfo* artifact = artifactOf(sender);
    const std::vector<std::string>* names = data.list();
    std::string amount;
    if (artifact != nullptr && names != nullptr) {
        // Sorting makes the same elements give the same amount in whatever order they were picked:
        // artifact "clock" with "wood" and "gear" becomes "clock_gear_wood". It works on a copy
        // because the list belongs to the event.
        std::vector<std::string> sorted = *names;
        std::sort(sorted.begin(), sorted.end());
        amount = artifact->getId();
        for (const std::string& name : sorted)
            amount += "_" + name;
    }
    sink->sendEvent("STAT_ARTIFACT_CREATION_ATTEMPT", amount);
}

// The event's game decides which statistic is sent, but the name comes from the game flow, so the
// flow must still be on the completed game when the event arrives. Types other than "puzzle" and
// "quest" are not counted.
void gameComplete(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    Game* game = data.object<Game>();
    if (game == nullptr)
        return;
    if (game->getGameType() == "puzzle")
        sink->sendEvent("STAT_PUZZLE_COMPLETE", currentGameName());
    else if (game->getGameType() == "quest")
        sink->sendEvent("STAT_QUEST_COMPLETE", currentGameName());
}

void gameReset(const EventValue&, const EventValue&, StatisticsManager* sink)
{
    sink->sendEvent("STAT_GAME_RESET", currentGameName());
}

void reactionFailed(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    (void)sink;
    // This one goes to the device's statistics log instead of the sink, and is dropped without a
    // device. The two names keep their order from the JSON, so "fire" and "water" give
    // "fire_water", and the reverse pair is a different amount. Without JSON the amount is just
    // "_".
    std::string first;
    std::string second;
    if (Json* json = data.json()) {
        first = json->get("element1").asString();
        second = json->get("element2").asString();
    }
    if (Device* device = Device::instance())
        device->logStatEvent("STAT_REACTION_FAILED", first + "_" + second);
}

void pentagramDepleted(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    // The event reports power changes in general, so only the integer 0 counts as depletion. The
    // kind is tested first so that data of another kind is not read as a number.
    if (data.kind() == EventValue::Kind::Integer && data.integer() == 0)
        sink->sendEvent("STAT_PENTAGRAM_DEPLETED", std::string());
}

void kidsSafeToggle(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    // Only the presence of data matters: none means "off" and anything else "on", whatever the
    // value says.
    sink->sendEvent("STAT_KIDS_SAFE_TOGGLE", data.isNone() ? "off" : "on");
}

void teaserWatchTime(const EventValue& sender, const EventValue& data, StatisticsManager* sink)
{
    Widget* widget = sender.object<Widget>();
    // dynamic_cast passes a null widget through as null, so the single test below covers both a
    // missing sender and a widget that is not a layout. Layout "Intro" with the integer 12 gives
    // "Intro_12".
    Layout* layout = dynamic_cast<Layout*>(widget);
    if (layout == nullptr || data.kind() != EventValue::Kind::Integer)
        return;
    sink->sendEvent("STAT_TEASER_WATCH_TIME", layout->getLayoutName() + "_" + std::to_string(data.integer()));
}

void socialNetConnected(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    const char* network = data.text();
    if (network == nullptr)
        return;
    // The player's name is asked for at this moment through a temporary handler and is empty if
    // the network has none. For "twitter" and the name "player1" the text before encoding is {
    // "twitter" : "player1" }.
    const std::string json =
        std::string("{ \"") + network + "\" : \"" + SocialManager::instance().userName(network) + "\" }";
    sink->sendEvent("STAT_SOCIAL_NET_CONNECTED", urlEncode(json));
}

void unlockedForMana(const EventValue& sender, const EventValue&, StatisticsManager* sink)
{
    // The unlocked game is the sender here, not the data. Without it nothing is sent, while a game
    // without an episode is counted with an empty name.
    Game* game = sender.object<Game>();
    if (game == nullptr)
        return;
    LogicEpisode* episode = game->getEpisode();
    sink->sendEvent("STAT_EPISODE_UNLOCKED_FOR_MANA", episode != nullptr ? episode->getName() : std::string());
}

void startMiniGame(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    sink->sendEvent("STAT_START_MINI_GAME", urlEncode(oneLineJson(data)));
}

void finishMiniGame(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    // Sends the JSON without URL encoding, unlike startMiniGame, so the amounts of the two
    // statistics come in different forms.
    sink->sendEvent("STAT_FINISH_MINI_GAME", oneLineJson(data));
}

void pentagramBoxOpen(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    std::string joined;
    if (const std::vector<std::string>* texts = data.list()) {
        // The comma goes before each text except the first, so "a", "b" and "c" give "a,b,c"; a
        // missing or empty list gives an empty amount.
        for (size_t i = 0; i < texts->size(); ++i)
            joined += (i == 0 ? "" : ",") + (*texts)[i];
    }
    sink->sendEvent("STAT_MESSAGEBOX_PENTAGRAM_OPEN", joined);
}

void inappBuy(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    std::string id;
    std::string ticket;
    // Without JSON both texts stay empty and the purchase is still reported, with an empty amount
    // and no ticket field.
    if (Json* json = data.json()) {
        id = json->get("id").asString();
        ticket = json->get("ticket").asString();
    }
    HttpForm form;
    if (!ticket.empty())
        form.addFormField("ticket", urlEncode(ticket));
    std::string amount = id;
    // On this branch the id packs several values separated by spaces. An id with the pieces A, B,
    // 0.99 and EUR gives the amount "A B", the price field 0.99 and the currency field EUR. Each
    // size test lets a shorter id through with fewer fields. Other ids are sent whole.
    if (id.find("fortumo") != std::string::npos) {
        std::vector<std::string> pieces;
        splitString(pieces, id, " ", true);
        amount = pieces.empty() ? std::string() : pieces[0];
        if (pieces.size() >= 2)
            amount += " " + pieces[1];
        if (pieces.size() >= 3)
            form.addFormField("price", urlEncode(pieces[2]));
        if (pieces.size() >= 4)
            form.addFormField("currency", urlEncode(pieces[3]));
    }
    form.method = HttpForm::kFieldsInPostBody;
    // The form is moved into the call, so its fields and method have to be complete before this
    // line.
    sink->sendEventForm("STAT_INAPP_BUY", amount, std::move(form));
}

// Server rewards and bonus boxes with mana are already reported through the
// bonus checker's own statistics: these report only a zero amount (which
// their senders never send), so nothing is counted twice.
void manaRewardReceived(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    if (data.kind() == EventValue::Kind::Integer && data.integer() == 0)
        sink->sendEvent("STAT_MANA_REWARD_RECEIVED", "0");
}

void manaBonusReceived(const EventValue&, const EventValue& data, StatisticsManager* sink)
{
    if (data.kind() == EventValue::Kind::Integer && data.integer() == 0)
        sink->sendEvent("STAT_MANA_BONUS_RECEIVED", "0");
}

} // namespace

void StatisticsEventListener::fillTable()
{
    // A new event needs just a row here, since attach subscribes to the names in this table and
    // onEvent dispatches through it.
    handlers_ = {
        {"event_shop_open", &sendEmpty<STAT_SHOP_OPEN>},
        {"event_facebook_click", &sendEmpty<STAT_FACEBOOK_CLICK>},
        {"event_twitter_click", &sendEmpty<STAT_TWITTER_CLICK>},
        {"event_googleplus_click", &sendEmpty<STAT_GOOGLEPLUS_CLICK>},
        {"event_zemble_universe_click", &sendEmpty<STAT_UNIVERSE_CLICK>},
        {"event_review_click", &sendEmpty<STAT_REVIEW_CLICK>},
        {"event_artifact_list_open", &sendEmpty<STAT_ARTIFACT_LIST_OPEN>},
        {"event_mana_depleted", &sendEmpty<STAT_MANA_DEPLETED>},
        {"event_bank_open", &sendEmpty<STAT_BANK_OPEN>},
        {"event_encyclopedia_open", &sendEmpty<STAT_ENCYCLOPEDIA_OPEN>},
        {"event_open_universe", &sendEmpty<STAT_OPEN_UNIVERSE>},
        {"event_episode_1_click", &sendEmpty<STAT_EPISODE_1_CLICK>},
        {"event_main_menu_didappear", &sendEmpty<STAT_MAIN_MENU_DIDAPPEAR>},
        {"event_teaser_shown", &sendEmpty<STAT_TEASER_SHOWN>},
        {"event_tutorial_complete", &sendEmpty<STAT_TUTORIAL_COMPLETE>},
        {"event_play_click", &sendEmpty<STAT_PLAY_CLICK>},
        {"event_common_send_stat_cstring", &commonSendStat},
        {"event_application_launch", &sendLaunch<STAT_APPLICATION_LAUNCH>},
        {"event_application_return", &sendLaunch<STAT_APPLICATION_RETURN>},
        {"event_shop_item_click", &sendTextEncoded<STAT_SHOP_ITEM_CLICK>},
        {"event_inapp_click", &sendTextEncoded<STAT_INAPP_CLICK>},
        {"event_banner_click", &sendTextEncoded<STAT_BANNER_CLICK>},
        {"event_universe_banner_click", &sendTextEncoded<STAT_UNIVERSE_BANNER_CLICK>},
        {"event_inapp_offer_click", &sendTextEncoded<STAT_INAPP_OFFER_CLICK>},
        {"event_shop_item_buy_statistic", &sendTextPlain<STAT_SHOP_ITEM_BUY_STATISTIC>},
        {"event_open_game_universe", &sendTextPlain<STAT_OPEN_GAME_UNIVERSE>},
        {"event_change_options_ads", &sendTextPlain<STAT_CHANGE_OPTIONS_ADS>},
        {"event_ads_button_press", &sendTextPlain<STAT_ADS_BUTTON_PRESS>},
        {"event_ads_button_callback", &sendTextPlain<STAT_ADS_BUTTON_CALLBACK>},
        {"event_fortune_spin", &sendTextPlain<STAT_FORTUNE_SPIN>},
        {"event_fortune_action", &sendTextPlain<STAT_FORTUNE_ACTION>},
        {"event_wikipedia_click", &wikipediaClick},
        {"event_change_language", &sendTextEncoded<STAT_CHANGE_LANGUAGE>},
        {"event_shop_item_buy", &sendCommodityEncoded<STAT_SHOP_ITEM_BUY>},
        {"event_shop_item_sold", &sendCommodityEncoded<STAT_SHOP_ITEM_SOLD>},
        {"event_hint_use", &hintUse},
        {"event_daily_bonus_receive", &dailyBonusReceive},
        {"event_achievement", &achievement},
        {"event_artifact_creation", &artifactCreation},
        {"event_artifact_creation_attempt", &artifactCreationAttempt},
        {"event_puzzle_open", &sendProgress<STAT_PUZZLE_OPEN>},
        {"event_puzzle_undo_use", &sendProgress<STAT_PUZZLE_UNDO_USE>},
        {"event_quest_open", &sendProgress<STAT_QUEST_OPEN>},
        {"event_game_complete", &gameComplete},
        {"event_game_reset", &gameReset},
        {"event_element_reaction_failed", &reactionFailed},
        {"pentagram_power_changed", &pentagramDepleted},
        {"event_kids_safe_toggle", &kidsSafeToggle},
        {"event_teaser_watch_time", &teaserWatchTime},
        {"event_stat_social_net_connected", &socialNetConnected},
        {"e_game_unlocked_for_mana", &unlockedForMana},
        {"e_start_mini_games", &startMiniGame},
        {"e_finish_mini_games", &finishMiniGame},
        {"event_messagebox_pentagram_open", &pentagramBoxOpen},
        {"event_inapp_buy", &inappBuy},
        {"event_mana_reward_received", &manaRewardReceived},
        {"event_mana_bonus_received", &manaBonusReceived},
    };
}

void StatisticsEventListener::attach(StatisticsManager* sink)
{
    // A null argument keeps the present sink and renews the subscriptions; with no present sink
    // either, there is nothing to do. A non-null argument replaces the sink.
    if (sink != nullptr)
        sink_ = sink;
    else if (sink_ == nullptr)
        return;
    // Earlier subscriptions are dropped first, so attaching again starts afresh instead of adding
    // to them.
    unsubscribeAll();
    fillTable();
    for (const auto& row : handlers_)
        subscribe(row.first);
}

void StatisticsEventListener::detach(StatisticsManager* sink)
{
    // Only the sink in use can detach. If B has attached after A, a late detach from A changes
    // nothing and B goes on receiving events.
    if (sink_ != sink)
        return;
    sink_ = nullptr;
    unsubscribeAll();
}

bool StatisticsEventListener::onEvent(const Event& event)
{
    if (sink_ == nullptr)
        return false;
    // A name without a row is ignored. The result is false on every path, even after a handler
    // ran, so the caller cannot tell from it whether the event was counted.
    auto found = handlers_.find(event.name);
    if (found != handlers_.end())
        found->second(event.sender, event.data, sink_);
    return false;
}
