/*
 * Keeps a package's button in step with the game state. The widget's own name is the package name,
 * and the queries look the package up afresh on each call, so no answer is stored that could go
 * stale. refresh turns those answers into shown and hidden children, skipping those the layout
 * lacks. It runs on each appearance and on unlock events heard between willAppear and
 * willDisappear.
 */
#include "menus/EpisodeButton.h"

#include "animation/AnimationController.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/ConfigKeys.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "model/UnlockOffers.h"
#include "resources/Localization.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/PriceTag.h"

#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace episode_button_detail {

const char* const kGameUnlocked = "e_game_unlocked";
const std::string kElementsFormat = "TITLE_EPISODE_ELEMENTS";

void show(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

// Writes the package's mana price into the locked face's "price" (a price
// tag or a label); hides it when the package is not sold for mana here.
void showPrice(Widget* price, const std::string& package)
{
    GameFlow* flow = ScreenServices::gameFlow();
    UnlockOffers* offers = flow != nullptr ? flow->getUnlockOffers() : nullptr;
    // A missing flow, missing offers and a package without an offer all end as an empty optional,
    // which hides the price.
    const std::optional<uint64_t> offered = offers != nullptr ? offers->offeredPrice(package) : std::nullopt;
    price->setVisible(offered.has_value());
    if (!offered)
        return;
    const std::string amount = fmt::format("{}", *offered);
    if (auto* tag = dynamic_cast<PriceTag*>(price))
        tag->setText(false, amount);
    else if (auto* label = dynamic_cast<Label*>(price))
        label->setText(false, amount);
}

} // namespace episode_button_detail

EpisodeButton::EpisodeButton() = default;

EpisodeButton::EpisodeButton(const std::string& name) : Widget(name) {}

EpisodeButton::~EpisodeButton()
{
    endLiveness();
}

void EpisodeButton::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        hideProgress_ = xmlAttrBool(element, "hide_progress", hideProgress_);
}

void EpisodeButton::willAppear()
{
    Widget::willAppear();
    // Unlock events are not heard while the button is off screen, so the state is read again here.
    refresh();
    subscribe(episode_button_detail::kGameUnlocked);
}

void EpisodeButton::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

bool EpisodeButton::onEvent(const Event& event)
{
    if (event.name == episode_button_detail::kGameUnlocked)
        refresh();
    return false;
}

Game* EpisodeButton::package() const
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getGame(getName()) : nullptr;
}

bool EpisodeButton::isPackageUnlocked() const
{
    Game* game = package();
    if (game == nullptr || !game->isUnlocked())
        return false;
    LogicEpisode* episode = game->getEpisode();
    Config* config = ScreenServices::config();
    const bool adult = episode != nullptr && episode->getBool("adult", false);
    // An adult package counts as locked while the kids-safe option is on, even though the game
    // itself is unlocked. Without a config the option counts as off.
    return !(adult && config != nullptr && config->getBool(cfgkey::options_kids_safe));
}

bool EpisodeButton::isPackageCompleted() const
{
    Game* game = package();
    return game != nullptr && game->isCompleted();
}

bool EpisodeButton::isNextToPlay() const
{
    Game* game = package();
    GameFlow* flow = ScreenServices::gameFlow();
    if (game == nullptr || flow == nullptr || game->isCompleted() || !game->isUnlocked() ||
        game->getGameType() != GameTypes::kMain)
        return false;
    const LogicGame& logic = flow->getLogicGame();
    // The first unlocked, uncompleted package in chain order is the next one. With A completed and
    // B and C both open, B finds itself and returns true, while C meets B first and returns false.
    // Locked and unknown packages are passed over, and a package outside the chain is never next.
    for (const std::string& name : logic.getChain(logic.getFirstPackageName(), true)) {
        if (name == getName())
            return true;
        Game* other = flow->getGame(name);
        if (other != nullptr && other->isUnlocked() && !other->isCompleted())
            return false;
    }
    return false;
}

void EpisodeButton::refresh()
{
    using episode_button_detail::kElementsFormat;
    using episode_button_detail::show;
    Game* game = package();
    const bool unlocked = isPackageUnlocked();
    const bool completed = isPackageCompleted();

    if (auto* play = findChildAs<JButton>("play", true)) {
        play->setVisible(unlocked);
        // The empty state also takes back a "ready" set by an earlier refresh. A button without
        // that image keeps the empty state even when completed.
        play->setState(completed && play->hasStateImage("ready") ? "ready" : "");
        auto* count = play->findChildAs<Label>("statsElements", false);
        if (count != nullptr && game != nullptr) {
            // The format comes from the string tables: a text that does not
            // fit the two counts shows as it stands.
            const size_t opened = game->getOpenedAvailableElements().size();
            const size_t total = game->getAvailableElements().size();
            Localization* strings = Localization::instance();
            // Without string tables the key itself serves as the format.
            const std::string format = strings != nullptr ? strings->getString(kElementsFormat) : kElementsFormat;
            count->setText(true, formatText(format, opened, total));
        }
    }
    show(findChild("ready", true), completed);
    if (Widget* locked = findChild("locked", false)) {
        locked->setVisible(!unlocked);
        if (Widget* price = locked->findChild("price", true); price != nullptr && !unlocked)
            episode_button_detail::showPrice(price, getName());
    }
    if (Widget* iconLocked = findChild("icon_locked", false)) {
        iconLocked->setVisible(!unlocked);
        show(findChild("icon", false), unlocked);
    }
    // With hide_progress set, the progress goes away once the package is completed; otherwise it
    // stays for as long as the package is unlocked.
    show(findChild("unloced_progress", true), hideProgress_ ? unlocked && !completed : unlocked);
    show(findChild("unloced_reset", true), unlocked);
    if (isNextToPlay())
        if (auto* animation = findChildAs<AnimationController>("anim_click_me", true))
            animation->play(false);
    GameFlow* flow = ScreenServices::gameFlow();
    // The icon is hidden only when the flow reports the package as blocked; without a flow it is
    // shown.
    show(findChild("icon_buy", true), !(flow != nullptr && flow->isBlockedByKidsSafe(getName())));
}

void EpisodeButton::describe(std::string& out) const
{
    out += fmt::format(" unlocked={} completed={} next={}", isPackageUnlocked() ? 1 : 0, isPackageCompleted() ? 1 : 0,
                       isNextToPlay() ? 1 : 0);
}
