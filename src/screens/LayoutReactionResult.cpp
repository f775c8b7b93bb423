/*
 * Takes a finished reaction from a message and presents it, leaving the placing of the pictures to
 * a subclass. willAppear resets the state, parses the document and finds the game, then collects
 * the results before showResults, the quote, the title and the banner read them. Sounds and events
 * wait for didAppear, which sends them only if willAppear got to its end. Collecting is more than
 * a read: it raises group counters and posts new elements to the social networks.
 */
#include "screens/LayoutReactionResult.h"

#include "animation/FlashEffector.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/TextFormat.h"
#include "math/ofMath.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "social/MessageBoxShareReaction.h"
#include "social/SocialManager.h"
#include "ui/Label.h"
#include "ui/QuoteWidget.h"

#include <set>

#include <fmt/format.h>

namespace {

const char* const kResultReactionResult = "REACTION_RESULT";
constexpr double kFlashSeconds = 0.5;

void showIf(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

} // namespace

LayoutReactionResult::LayoutReactionResult() = default;

// Defined here because the unique_ptr needs the complete MessageBoxShareReaction, which the header
// only declares.
LayoutReactionResult::~LayoutReactionResult() = default;

void LayoutReactionResult::willAppear()
{
    Layout::willAppear();
    leaving_ = false;
    announcePending_ = false;
    title_.clear();
    newCount_ = 0;
    resultFlags_.clear();
    entries_.clear();
    // Cleared before the early return below, so a layout without the two containers keeps no game
    // from the last showing. The message is not popped in that case.
    game_ = nullptr;
    showPower();
    Widget* groups = findChild("groups", true);
    Widget* elements = findChild("elements", true);
    if (groups == nullptr || elements == nullptr)
        return;
    std::string text = ScreenServices::popMessage(kResultReactionResult);
    Json document(text.empty() ? std::string("{}") : text);
    GameFlow* flow = ScreenServices::gameFlow();
    std::string gameName = document.get("game").asString();
    game_ = flow != nullptr && !gameName.empty() ? flow->getGame(gameName) : nullptr;
    // Needs game_ already set, since the share buttons depend on its last reactions.
    setupButtons(document);
    collectResults(document);
    // Subclasses read getEntries here, so collectResults must have run. The banner's flash is
    // added later because the landscape version clears the effects group, which would remove it.
    showResults(game_, groups, elements);
    if (auto* quote = findChildAs<QuoteWidget>("quote", true)) {
        std::set<std::string> names;
        for (const auto& [name, isNew] : resultFlags_)
            names.insert(name);
        if (document.get("isUndo").asBool() && !title_.empty()) {
            // An undo's "sources" are the elements taken back: the quote
            // belongs to the element the screen is titled with.
            Json titled("{}");
            titled.add("sources", JSON_ARRAY).add(std::string(), JSON_STRING).setString(title_);
            quote->setSources(titled, {title_});
        } else {
            quote->setSources(document, names);
        }
    }
    showTitle();
    showNewBanner();
    announcePending_ = true;
}

void LayoutReactionResult::didAppear()
{
    Layout::didAppear();
    // The sounds and events of the showing follow the switch to the screen.
    if (!announcePending_)
        return;
    // Cleared first, so a second didAppear without a new willAppear stays silent.
    announcePending_ = false;
    if (game_ != nullptr)
        playResultSounds();
    EventValue sender(static_cast<Layout*>(this));
    if (newCount_ > 0)
        sendNamedEvent("event_element_discovered", sender, EventValue(static_cast<int64_t>(newCount_)));
    sendNamedEvent("event_in_reaction_result", sender);
}

void LayoutReactionResult::showPower()
{
    Label* power = findChildAs<Label>("power", true);
    if (power == nullptr)
        return;
    Config* config = ScreenServices::config();
    if (config != nullptr && config->getUInt("initgame_params_light_type") == 3) {
        power->setVisible(false);
        return;
    }
    power->setVisible(true);
    GameFlow* flow = ScreenServices::gameFlow();
    uint64_t light = flow != nullptr ? flow->getLightPower() : 0;
    uint64_t increment = flow != nullptr ? flow->getLightIncrement() : 1;
    // At least 1, which avoids a division by zero and shows the plain light for increments 0 and
    // 1. Light 25 with increment 10 shows 2, as the division drops the rest.
    uint64_t d = increment >= 2 ? increment : 1;
    power->setText(false, formatText(ScreenServices::text("REACTION_POWER"), std::to_string(light / d)));
}

void LayoutReactionResult::collectResults(Json& document)
{
    if (game_ == nullptr)
        return;
    JsonNode list = document.get("results");
    for (int i = 0; !list.isNull() && i < list.childCount(); ++i) {
        JsonNode item = list.at(i);
        std::string name = item.get("name").asString();
        bool isNew = item.get("new").asBool();
        Game::ElementInfo* record = game_->findElement(name);
        // Skipping unknown names keeps each entry's element non-null, which the landscape layout
        // relies on, and keeps such a name from becoming the title.
        if (record == nullptr)
            continue;
        // emplace keeps the first flag of a repeated name. Results A new, B old, A new give three
        // entries but two flags and a new count of 1, so counter and posts are raised once per
        // name.
        bool inserted = resultFlags_.emplace(name, isNew).second;
        if (title_.empty())
            title_ = name;
        entries_.push_back({record, isNew});
        if (inserted && isNew) {
            game_->NewElementMng::add(record->getGroup(), 1);
            shareDiscovery(name);
            ++newCount_;
        }
    }
}

void LayoutReactionResult::shareDiscovery(const std::string& name)
{
    SocialManager& social = SocialManager::instance();
    social.postOpenGraphElement(name);
    if (game_ == nullptr || game_->getGameType() != GameTypes::kMain)
        return;
    // The total is counted again for each new element, so two discoveries in one main-game
    // reaction post a score twice.
    if (GameFlow* flow = ScreenServices::gameFlow())
        social.postScore(static_cast<int>(flow->countMainChainElements(std::string(), true).first));
}

void LayoutReactionResult::setupButtons(Json& document)
{
    Device* device = Device::instance();
    showIf(findChild("facebook_button", true), device != nullptr && device->hasFacebookSupport());
    showIf(findChild("googleplus_button", true), device != nullptr && device->hasGooglePlusSupport());
    showIf(findChild("twitter_button", true), device != nullptr && device->hasTwitterSupport());
    showIf(findChild("promo_button", true), false);
    showIf(findChild("winshare_button", true), device != nullptr && device->hasSystemShareSupport());
    Config* config = ScreenServices::config();
    // Without a config the button is shown; only a set option hides it.
    showIf(findChild("wiki", true), config == nullptr || !config->getBool("options_kids_safe"));
    showIf(findChild("share_container", true), !document.get("isUndo").asBool());
    if (game_ == nullptr)
        return;
    // Sharing needs a last reaction, so an empty list overrides the device checks above. Without a
    // game the method has already returned and those checks stand.
    if (game_->getLastReactions().empty()) {
        for (const char* name : {"winshare_button", "twitter_button", "googleplus_button", "facebook_button"})
            showIf(findChild(name, true), false);
    }
}

void LayoutReactionResult::showTitle()
{
    Label* title = findChildAs<Label>("title_element", true);
    if (title == nullptr || entries_.empty() || entries_.front().element == nullptr)
        return;
    const std::string& name = entries_.front().element->getName();
    if (!name.empty())
        title->setText(false, ScreenServices::text(name));
}

void LayoutReactionResult::showNewBanner()
{
    effects_.add(new FlashEffector(JTime::fromSeconds(kFlashSeconds)), true);
    effects_.update(JTime());
    // One new element shows the first banner, two or more the second, none neither.
    showIf(findChild("new_element", true), newCount_ == 1);
    showIf(findChild("new_elements", true), newCount_ > 1);
}

void LayoutReactionResult::playResultSounds()
{
    if (newCount_ > 0) {
        ScreenServices::playSound("new_element");
        ScreenServices::playVoice("new_element");
        return;
    }
    ScreenServices::playSound("old_element");
    // The voice joins the sound in about one showing out of five.
    if (ofRandomuf() < 0.2f)
        ScreenServices::playVoice("orin_thanks");
}

void LayoutReactionResult::takeParameter(std::string& out)
{
    out = "Groups";
}

void LayoutReactionResult::lostFocus()
{
    setParameter("Groups");
}

bool LayoutReactionResult::goBack(const std::vector<std::string>& params)
{
    if (ScreenServices* services = ScreenServices::instance())
        services->runProgramCommand("game_layout", params);
    return true;
}

// The caller takes the new picture over; the landscape screen deletes it in clearCreated.
ElementImage* LayoutReactionResult::createElementPicture(Game::ElementInfo* element)
{
    return new ElementImage(element);
}

bool LayoutReactionResult::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "back") {
        // A repeated "back" is swallowed until willAppear resets the flag, so one showing sends
        // the player back once.
        if (leaving_)
            return true;
        leaving_ = true;
        IZembleGame* product = IZembleGame::getCurrent();
        // The planet's mission widget takes over when it hears the event;
        // when nothing does, the player still goes back.
        if (product == nullptr || !product->hasPlanetNews() || !sendNamedEvent("e_ui_hide"))
            goBack(params);
        return true;
    }
    if (cmd == "wiki") {
        if (ScreenServices* services = ScreenServices::instance())
            services->openWikipediaLink(title_);
        return true;
    }
    if (cmd == "share") {
        // Without a game the command is answered false; with a game but no reactions it is
        // answered true and does nothing.
        if (game_ == nullptr)
            return false;
        if (!game_->getLastReactions().empty()) {
            // The box is built and given willAppear once. Later shares replace its reaction and,
            // when a parameter is given, its preferred network.
            if (!shareBox_) {
                shareBox_ = std::make_unique<MessageBoxShareReaction>();
                shareBox_->willAppear();
            }
            shareBox_->setReaction(game_->getLastReactions().back());
            if (!params.empty())
                shareBox_->setPreferredNetwork(params.front());
            shareBox_->show();
        }
        return true;
    }
    if (cmd == "promo") {
        Device* device = Device::instance();
        if (device != nullptr) {
            std::string id = device->getShortGameID();
            // Each of the two ids leads to the other's link; with another id the link stays empty
            // and nothing opens.
            std::string link = id == "zv" ? device->getZOLink() : id == "zo" ? device->getZVLink() : std::string();
            if (!link.empty())
                device->openLink(link);
        }
        return false;
    }
    return false;
}

void LayoutReactionResult::dumpState(std::string& out) const
{
    out += fmt::format("result new={} title={}\n", newCount_, title_.empty() ? std::string("-") : title_);
}
