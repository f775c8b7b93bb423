/*
 * Takes a pair of elements through a chain of checks and, if all pass, carries out the reaction.
 * run() leaves at the first check that fails, before flow->react(), and an empty result goes
 * through failed() for the sound, voice and message. On success it builds a JSON document and
 * posts it as a message before switching to "Reaction". The hooks are called at fixed points in
 * between, and takeHintReaction() stands apart from this path.
 */
#include "screens/ReactionAttempt.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/LogicReactionInfo.h"
#include "resources/QuoteManager.h"
#include "screens/ScreenServices.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"

#include <algorithm>

namespace {

const char* const kAttemptReactionElements = "REACTION_ELEMENTS";
// The per-group element limit of puzzle packages.
constexpr int kAttemptGroupLimit = 10;

// Package types in which a repeated pair still reacts while repetitions are off.
bool repeatsAlwaysReact(const std::string& type)
{
    return type == "puzzle" || type == "zarovuda" || type == "zuzaverur";
}

void dispatchMessageBox(const std::string& which, const std::string& handler)
{
    CommandDispatcher::instance().dispatch(Command("msg_box", {which}, handler));
}

} // namespace

// Gives 0 without a game. run() only compares two calls of this, so an override must count the
// same way in both.
int ReactionAttempt::Hooks::countGroups() const
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    return game != nullptr ? static_cast<int>(game->getOpenedAvailableGroups().size()) : 0;
}

std::string ReactionAttempt::failureText(const std::string& a, const std::string& b)
{
    Json failure("");
    failure.add("aspect", JSON_STRING).setString("portrait");
    failure.add("element1", JSON_STRING).setString(a);
    failure.add("element2", JSON_STRING).setString(b);
    return failure.toString("");
}

ReactionAttempt::Outcome ReactionAttempt::run(const Element& first, const Element& second)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return Outcome::NoGame;
    const std::string& a = first.name;
    const std::string& b = second.name;
    const ReactionSource sources(a, b);
    const bool madeBefore = game->getMadeReactions().count(sources) != 0;
    ScreenServices* services = ScreenServices::instance();
    const bool repetitionsOff = services != nullptr && services->getCommodityAmount("disable_repetitions") != 0;
    // Flashes for a repeated pair while repetitions are off, even in package types where the pair
    // goes on to react.
    if (madeBefore && repetitionsOff)
        sendNamedEvent("event_statusbar_item_flash", EventValue(), EventValue("disable_repetitions"));

    ReactionResult results;
    // A pair made before, with repetitions off, is looked up only in the types of
    // repeatsAlwaysReact(); elsewhere results stays empty and the pair counts as failed, just like
    // one that gives nothing.
    if (repeatsAlwaysReact(game->getGameType()) || !madeBefore || !repetitionsOff) {
        hooks_.beforeLookup();
        results = game->findReactionResult(sources);
    }
    if (results.isEmpty()) {
        failed(a, b);
        return Outcome::Failed;
    }
    // The checks from here to canReact() only answer the player and return, so a refused pair does
    // not get to react().
    if (!game->hasEnoughLight()) {
        dispatchMessageBox("no_enough_light", "");
        hooks_.lightShort();
        return Outcome::NoLight;
    }
    if (!game->hasEnoughElements(sources)) {
        dispatchMessageBox("no_enough_ele", Layout::kHandlerName);
        return Outcome::NoElements;
    }
    if (!game->canReact(sources, results, kAttemptGroupLimit)) {
        dispatchMessageBox("no_free_slot", Layout::kHandlerName);
        return Outcome::NoFreeSlot;
    }

    // The "new" flags are decided before the reaction opens the results.
    Json document("");
    document.add("game", JSON_STRING).setString(flow->getCurrentGameName());
    JsonNode elements = document.add("elements", JSON_ARRAY);
    for (const Element* element : {&first, &second}) {
        JsonNode entry = elements.add("", JSON_OBJECT);
        entry.add("name", JSON_STRING).setString(element->name);
        entry.add("rect", JSON_STRING).setString(rectToString(element->rect));
    }
    // This is a reference, not a copy, so the flags are written out before react() can change the
    // map.
    const Game::ElementMap& opened = game->getOpenedAvailableElements();
    JsonNode resultList = document.add("results", JSON_ARRAY);
    for (const std::string& name : results) {
        JsonNode entry = resultList.add("", JSON_OBJECT);
        entry.add("name", JSON_STRING).setString(name);
        entry.add("new", JSON_BOOL).setBool(opened.count(name) == 0);
    }
    JsonNode sourceList = document.add("sources", JSON_ARRAY);
    for (const std::string& name : sources)
        sourceList.add("", JSON_STRING).setString(name);

    const int groupsBefore = hooks_.countGroups();
    const int cost = flow->react(sources, results);
    // The cost is known only after the reaction, hence its place at the end of the document.
    document.add("cost", JSON_INT).setInt(cost);
    if (hooks_.countGroups() != groupsBefore) {
        flow->setGroupsChanged(true);
        hooks_.groupOpened();
    }
    // Posted before changeLayout(), so the message is already there when the switch is asked for.
    ScreenServices::addMessage(kAttemptReactionElements, document.toString(""));

    // For fire and water giving steam the text is "fire,water,steam," and a line break; the
    // trailing comma stays.
    std::string achievement = a + "," + b + ",";
    for (const std::string& name : results)
        achievement += name + ",";
    achievement += "\n";
    sendNamedEvent("event_check_achievement", sender_, EventValue(achievement));
    if (IZembleGame* product = IZembleGame::getCurrent())
        product->updateArtifacts();
    if (services != nullptr)
        services->changeLayout("Reaction", std::string());
    return Outcome::Reacted;
}

void ReactionAttempt::failed(const std::string& a, const std::string& b)
{
    hooks_.showFailure();
    sendJEvent("event_element_reaction_failed", sender_, failureText(a, b));
    ScreenServices::playSound("wrong_click");
    if (Config* config = ScreenServices::config()) {
        // The stored number is how many more failures stay silent. At 2 the next two failures
        // count it down to 0, and the third plays the voice and draws a new number.
        uint64_t n = config->getUInt("voice_no_count");
        if (n > 0) {
            n -= 1;
        } else {
            ScreenServices::playVoice("miss");
            // Cutting the fraction gives 5 to 14; the clamp also holds a drawn 15.0 to 14.
            n = std::clamp<uint64_t>(static_cast<uint64_t>(ofRandom(5.0f, 15.0f)), 5, 14);
        }
        config->setUInt("voice_no_count", n);
    }

    // The pair's message, shown only in the quest packages of one product.
    WidgetServices* services = WidgetServices::instance();
    QuoteManager* quotes = services != nullptr ? services->getQuoteManager() : nullptr;
    if (quotes == nullptr)
        return;
    // The key is both names run together, target first: target fire with dragged water looks up
    // "firewater", and the reverse pair has a different key.
    QuoteEntry entry = quotes->getRandomForKeys({a + b});
    if (entry.isEmpty())
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    Device* device = Device::instance();
    if (game != nullptr && device != nullptr && device->getGameID() == "ZembleTarrow" &&
        game->getGameType() == "quest")
        services->showMessageBox(hooks_.pairMessageDelegate(), 0, entry.getText(), "DISMISS", "");
}

bool ReactionAttempt::takeHintReaction(LogicReactionInfo& reaction)
{
    // Without a game flow, reaction keeps what the caller put in and is judged by that.
    if (GameFlow* flow = ScreenServices::gameFlow())
        reaction = flow->getHintReaction();
    if (!reaction.getSources().isEmpty() && !reaction.getResults().isEmpty())
        return true;
    if (WidgetServices* services = WidgetServices::instance())
        services->showMessageBox(nullptr, 0, "HINT_NO_ELEMENTS_CANT_DO", "DISMISS", "");
    return false;
}
