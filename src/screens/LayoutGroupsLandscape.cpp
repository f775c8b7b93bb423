/*
 * Plays a package in landscape orientation by steering a field widget, the child named "game",
 * which shows a left and a right pane. While the screen is shown, words from the command
 * dispatcher go through handleCommand and its table, and events go through onEvent; both mostly
 * end in calls on the field or in commands sent to the dispatcher. willAppear has to run first,
 * because it finds the field and registers the screen; without a field the calls on it are
 * skipped. Hints come by two paths: an event names a level, charged if a reaction exists, while
 * the word "initialize" shows a pair without that charge.
 */
#include "screens/LayoutGroupsLandscape.h"

#include "bonus/CommodityPresenter.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/LayoutGroups.h"
#include "screens/ReactionAttempt.h"
#include "screens/ScreenServices.h"
#include "shop/ActionNotification.h"
#include "ui/JButton.h"
#include "ui/WidgetServices.h"
#include "tutorial/GlowTutorialSetup.h"

namespace {

void landscapeProgramCommand(const std::string& word, const std::vector<std::string>& params)
{
    CommandDispatcher::instance().dispatch(Command(word, params, ""));
}

Game* landscapeGame()
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

} // namespace

// Each word maps to a member function taking the parameter list, so a new word needs an entry here
// and a method of that signature; handleCommand itself stays unchanged.
LayoutGroupsLandscape::LayoutGroupsLandscape()
{
    words_ = {
        {"grp_layout_changed", &LayoutGroupsLandscape::wordLayoutChanged},
        {"close_groups", &LayoutGroupsLandscape::wordCloseGroups},
        {"close_group", &LayoutGroupsLandscape::wordCloseGroup},
        {"left_pane", &LayoutGroupsLandscape::wordLeftPane},
        {"right_pane", &LayoutGroupsLandscape::wordRightPane},
        {"initialize", &LayoutGroupsLandscape::wordInitialize},
        {"next_episode", &LayoutGroupsLandscape::wordNextEpisode},
        {"layout", &LayoutGroupsLandscape::wordLayout},
        {"location", &LayoutGroupsLandscape::wordLocation},
    };
}

void LayoutGroupsLandscape::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    addGlowTutorialsToGroupsScreen(this);
    ActionNotification::ensure(this);
    CommodityPresenter::ensure(this);
}

LayoutGroupsLandscape::~LayoutGroupsLandscape()
{
    // Covers a screen destroyed without didDisappear, which would otherwise leave the dispatcher
    // with a pointer to a dead object.
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
}

void LayoutGroupsLandscape::willAppear()
{
    Layout::willAppear();
    // Looked up before updateToolbar, which gives up without a field and would leave the buttons
    // as they were.
    field_.reset(findChildAs<BaseGroupLandscapeGameWidget>("game", true));
    CommandDispatcher::instance().registerHandler(kHandlerName, this);
    updateToolbar();
    for (const char* name : {"event_artifact_use_hint", "event_artifact_need_buy_hint", "event_update_buttons",
                             "e_next_episode"})
        subscribe(name);
    Game* game = landscapeGame();
    if (game != nullptr && !game->hasEnoughLight())
        landscapeProgramCommand("msg_box", {"no_enough_light"});
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->showSwitchedToEpisode();
    // The portrait screen's static helper is shared, so both orientations announce the start of a
    // scene with the same events.
    LayoutGroups::sendSceneStartEvents(*this);
    sendNamedEvent("e_layout_groups_will_appear", EventValue(static_cast<Layout*>(this)));
}

void LayoutGroupsLandscape::didDisappear()
{
    Layout::didDisappear();
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    unsubscribeAll();
}

// Words missing from the table are ignored, and the result is false for known words too, so
// callers cannot tell from it whether a word was carried out.
bool LayoutGroupsLandscape::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    auto found = words_.find(cmd);
    if (found != words_.end())
        (this->*(found->second))(params);
    return false;
}

void LayoutGroupsLandscape::wordLayoutChanged(const std::vector<std::string>&)
{
    updateToolbar();
}

void LayoutGroupsLandscape::wordCloseGroups(const std::vector<std::string>&)
{
    if (BaseGroupLandscapeGameWidget* field = field_.get())
        field->closeGroups();
}

void LayoutGroupsLandscape::wordCloseGroup(const std::vector<std::string>& params)
{
    BaseGroupLandscapeGameWidget* field = field_.get();
    if (field == nullptr || params.empty())
        return;
    // "right" and "1" mean side 1; every other value, such as "left" or "0", means side 0.
    field->closeGroup(params[0] == "right" || params[0] == "1" ? 1 : 0);
}

// Takes the content to show and an optional transition: left_pane with {"game", "crossfade2"}
// becomes showPane(0, "game", "crossfade2"), and a missing second parameter becomes an empty
// string.
void LayoutGroupsLandscape::showPaneFromWord(int side, const std::vector<std::string>& params)
{
    BaseGroupLandscapeGameWidget* field = field_.get();
    if (field == nullptr || params.empty())
        return;
    field->showPane(side, params[0], params.size() > 1 ? params[1] : std::string());
}

void LayoutGroupsLandscape::wordLeftPane(const std::vector<std::string>& params)
{
    showPaneFromWord(0, params);
}

void LayoutGroupsLandscape::wordRightPane(const std::vector<std::string>& params)
{
    showPaneFromWord(1, params);
}

void LayoutGroupsLandscape::wordInitialize(const std::vector<std::string>&)
{
    showHintPair();
}

void LayoutGroupsLandscape::wordNextEpisode(const std::vector<std::string>&)
{
    goToNextEpisode();
}

void LayoutGroupsLandscape::wordLayout(const std::vector<std::string>& params)
{
    landscapeProgramCommand("layout", params);
}

void LayoutGroupsLandscape::wordLocation(const std::vector<std::string>&)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->queueNextLocation();
}

// Pause and back replace each other depending on whether the field is at its top level,
// next_episode and hint depending on whether the game is completed. No current game counts as not
// completed, so hint shows. A toolbar may lack any of the four buttons.
void LayoutGroupsLandscape::updateToolbar()
{
    Widget* toolbar = findChild("toolbar", true);
    BaseGroupLandscapeGameWidget* field = field_.get();
    if (toolbar == nullptr || field == nullptr)
        return;
    const bool top = field->isAtTopLevel();
    Game* game = landscapeGame();
    const bool completed = game != nullptr && game->isCompleted();
    if (Widget* pause = toolbar->findChild("pause", true))
        pause->setVisible(top);
    if (Widget* back = toolbar->findChild("back", true))
        back->setVisible(!top);
    if (Widget* next = toolbar->findChild("next_episode", true))
        next->setVisible(completed);
    if (Widget* hint = toolbar->findChild("hint", true))
        hint->setVisible(!completed);
}

void LayoutGroupsLandscape::onBack()
{
    BaseGroupLandscapeGameWidget* field = field_.get();
    if (field == nullptr || field->isAtTopLevel()) {
        Widget* toolbar = findChild("toolbar", true);
        if (JButton* pause = toolbar != nullptr ? toolbar->findChildAs<JButton>("pause", true) : nullptr)
            pause->performClick();
    }
    // Fetched again instead of reusing the earlier pointer, because the pause click can run code
    // that changes or removes the widget.
    if (BaseGroupLandscapeGameWidget* alive = field_.get())
        alive->closeGroups();
}

void LayoutGroupsLandscape::update(JTime elapsed)
{
    logBadge_.refresh(*this);
    Layout::update(elapsed);
}

void LayoutGroupsLandscape::unloadResources()
{
    logBadge_.release(*this);
    Layout::unloadResources();
}

bool LayoutGroupsLandscape::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == "event_artifact_use_hint") {
        // The level comes as text, so "hint2" becomes useHint(2); an event without text or with
        // another word gives no hint.
        if (const char* text = event.data.text()) {
            const std::string level = text;
            if (level == "hint1")
                useHint(1);
            else if (level == "hint2")
                useHint(2);
            else if (level == "hint3")
                useHint(3);
        }
    } else if (name == "event_artifact_need_buy_hint") {
        landscapeProgramCommand("layout", {"Shop", ""});
    } else if (name == "event_update_buttons") {
        updateToolbar();
    }
    return true;
}

void LayoutGroupsLandscape::getHintReaction(LogicReactionInfo& out)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        out = flow->getHintReaction();
}

void LayoutGroupsLandscape::postHintElement(const std::string& element)
{
    ScreenServices::addMessage("HINT_ELEMENT", element);
}

// Fills both arrays from the first two sources, with matching indexes. A false result can come
// after index 0 was written, when the second source is not available, so callers may use the
// arrays only on true.
bool LayoutGroupsLandscape::hintPairOf(const LogicReactionInfo& reaction, std::string names[2], std::string groups[2])
{
    Game* game = landscapeGame();
    if (game == nullptr || reaction.getSources().size() < 2)
        return false;
    const Game::ElementMap& available = game->getAvailableElements();
    auto source = reaction.getSources().begin();
    for (int i = 0; i < 2; ++i, ++source) {
        auto found = available.find(*source);
        if (found == available.end())
            return false;
        names[i] = found->second->getName();
        groups[i] = found->second->getGroup();
    }
    return true;
}

void LayoutGroupsLandscape::useHint(int level)
{
    LogicReactionInfo reaction;
    getHintReaction(reaction);
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = landscapeGame();
    if (reaction.getSources().isEmpty() || reaction.getResults().isEmpty()) {
        ScreenServices::playSound("no");
        const bool puzzle = game != nullptr && game->getGameType() == "puzzle";
        if (WidgetServices* services = WidgetServices::instance())
            services->showMessageBox(nullptr, 0, puzzle ? "HINT_PUZZLE_DEADEND" : "HINT_NO_ELEMENTS_CANT_DO",
                                     "DISMISS", "");
        return;
    }
    BaseGroupLandscapeGameWidget* field = field_.get();
    std::string names[2];
    std::string groups[2];
    EventValue sender(static_cast<Layout*>(this));
    if (level == 3) {
        if (field != nullptr && hintPairOf(reaction, names, groups))
            field->showHintPair(names[0], groups[0], names[1], groups[1]);
        sendNamedEvent("use_hint_3", sender);
    } else if (level == 2) {
        // Level 2 hands over the groups alone, leaving the player to find the two elements; level
        // 3 above passes their names too.
        if (field != nullptr && hintPairOf(reaction, names, groups))
            field->openGroups(groups[0], groups[1], true);
        sendNamedEvent("use_hint_2", sender);
    } else if (level == 1) {
        // Starts from the first result, which the empty check above guarantees, and prefers the
        // first one not opened yet: with results {a, b} and a opened, b is chosen. If all are
        // opened, or there is no game, the first stays.
        std::string chosen = *reaction.getResults().begin();
        if (game != nullptr) {
            const Game::ElementMap& opened = game->getOpenedAvailableElements();
            for (const std::string& result : reaction.getResults()) {
                if (opened.count(result) == 0) {
                    chosen = result;
                    break;
                }
            }
        }
        // Posted before the hint1 pane is shown, so the element is already in the message list by
        // then.
        postHintElement(chosen);
        if (BaseGroupLandscapeGameWidget* alive = field_.get()) {
            alive->showPane(1, "hint1", "crossfade2");
            alive->showPane(0, "game", "crossfade2");
        }
        sendNamedEvent("use_hint_1", sender);
    }
    if (flow != nullptr)
        flow->useHint(level);
}

// Unlike useHint, this makes no charge and sends no use_hint event of its own; when
// takeHintReaction returns false the field is left alone.
void LayoutGroupsLandscape::showHintPair()
{
    LogicReactionInfo reaction;
    if (!ReactionAttempt::takeHintReaction(reaction))
        return;
    std::string names[2];
    std::string groups[2];
    BaseGroupLandscapeGameWidget* field = field_.get();
    if (field != nullptr && hintPairOf(reaction, names, groups))
        field->showHintPair(names[0], groups[0], names[1], groups[1]);
}

void LayoutGroupsLandscape::goToNextEpisode()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    const std::string next = flow->getLogicGame().getNext(flow->getCurrentGameName());
    // An empty name means nothing follows the current game. The main game then leads to GameOver,
    // while another game issues the layout command with "back".
    if (!next.empty()) {
        if (ScreenServices* services = ScreenServices::instance())
            services->postFirstShowPlanet(next);
        landscapeProgramCommand("play_episode", {next, "crossfade"});
        sendNamedEvent("event_step_next_episode", EventValue(static_cast<Layout*>(this)), EventValue(""));
    } else if (flow->isMainGameCurrent()) {
        landscapeProgramCommand("layout", {"GameOver", "crossfade"});
    } else {
        landscapeProgramCommand("layout", {"back", "crossfade"});
    }
}
