/*
 * Drives the main chain of packages as a small state machine that opens a package, plays it and
 * finally stops. Two inputs move it: onTimer, which the scheduler calls once a second, and the
 * layout events that onEvent hands to onScreen. Both may change state_ and call step, which runs
 * the action of the state or leaves it due while a box is up. Most actions go out as commands, and
 * a later screen event or tick shows their outcome. The fields artifact_, submitted_, treePending_
 * and moveWait_ record what is awaited, so they are set before the command that leads to it.
 * Failures and normal ends meet in stop.
 */
#include "application/zoAutoPlayGame.h"

#include "application/Application.h"
#include "application/CheatManager.h"
#include "bonus/MessageBoxDailyBonus.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/JTime.h"
#include "core/MessageQueue.h"
#include "core/SchedulerTime.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactsLayout.h"
#include "utils/ofUtils.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"

#include <fmt/format.h>

#include <vector>

namespace zoautoplay_detail {

// The screens it knows by name: the game screen, the result screen, the
// artifacts screen (the artifact named by the message list "artifactID") and
// the episode tree of the main game.
const char* const kGameScreen = "Groups";
const char* const kResultScreen = "ReactionResult";
const char* const kArtifactsScreen = "Artifacts";
const char* const kArtifactIdMessage = "artifactID";
const char* const kTreeScreen = "MainGameMenu";

// Commands for the screen being shown are sent with Layout::kHandlerName as the handler; changes
// of screen and the direct opening of a package pass an empty one.
void dispatch(const std::string& word, std::vector<std::string> params, const std::string& handler)
{
    CommandDispatcher::instance().dispatch(Command(word, std::move(params), handler));
}

// Null without an application or a game flow. Callers decide what that means: choosePackage finds
// nothing, progressMeasure gives 0 and chainFinished answers true, which ends a run.
GameFlow* gameFlow()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

DialogManager* dialogs()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getDialogManager() : nullptr;
}

} // namespace zoautoplay_detail

// Built at the first call and kept until the process ends, so the pointer that start gives the
// scheduler outlives every run.
zoAutoPlayGame& zoAutoPlayGame::instance()
{
    static zoAutoPlayGame player;
    return player;
}

void zoAutoPlayGame::registerCheat()
{
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    application->getCheatManager().add(CheatManager::packText(kCheatCode), &zoAutoPlayGame::start);
}

// Resets everything the last run left, its failure text included, but keeps pace_, so a pace set
// before the start holds for the run.
void zoAutoPlayGame::start()
{
    zoAutoPlayGame& player = instance();
    if (player.running_)
        return;
    player.running_ = true;
    player.state_ = kOpening;
    player.package_.clear();
    player.steps_ = 0;
    // The elements already discovered form the baseline, so the first tick does not take them for
    // progress.
    player.progress_ = progressMeasure();
    player.quietSteps_ = 0;
    player.moveWait_ = -1.0f;
    player.artifact_.clear();
    player.submitted_ = false;
    player.treePending_ = false;
    player.answered_ = nullptr;
    player.answeredSteps_ = 0;
    player.lastBox_.clear();
    player.failure_.clear();
    if (Application* application = Application::instance())
        application->getScheduler().schedule(&player, -1, kStepSeconds);
    // The first action runs at once, not a second later. It has to follow the scheduling: with no
    // package to open, this call goes through openPackage to stop, and a timer registered after
    // that would keep ticking for an ended run.
    player.step();
}

// Applies from the next delay drawn; a wait already counting down keeps its length. With a share
// of 0.1 a drawn delay of 30 s becomes 3 s.
void zoAutoPlayGame::setPace(float share)
{
    if (share > 0.0f && share <= 1.0f)
        instance().pace_ = share;
}

// Callers set state_ first and then call this. Stopping is tested before the boxes, so an open box
// cannot hold up the end of a run.
void zoAutoPlayGame::step()
{
    if (state_ == kStopping) {
        stop();
        return;
    }
    // A box over the screen is answered first; a later step runs the action.
    DialogManager* dialogs = zoautoplay_detail::dialogs();
    if (dialogs != nullptr && !dialogs->isEmpty()) {
        due_ = true;
        return;
    }
    due_ = false;
    if (state_ == kOpening)
        openPackage();
    else if (state_ == kPlaying)
        playMove();
}

// Follows the links past packages that have no game, are completed or are still locked: with A
// completed, B locked and C unlocked and unfinished, the answer is C. Being unlocked is not enough
// to be opened; openPackage tests canBeOpened separately.
std::string zoAutoPlayGame::choosePackage()
{
    GameFlow* flow = zoautoplay_detail::gameFlow();
    if (flow == nullptr)
        return std::string();
    const LogicGame& logic = flow->getLogicGame();
    std::string name = logic.getFirstPackageName();
    // A chain that loops back on itself ends the walk at its first repeat.
    std::vector<std::string> visited;
    while (!name.empty()) {
        for (const std::string& seen : visited)
            if (seen == name)
                return std::string();
        visited.push_back(name);
        Game* game = flow->getGame(name);
        if (game != nullptr && !game->isCompleted() && game->isUnlocked())
            return name;
        name = logic.getNext(name);
    }
    return std::string();
}

void zoAutoPlayGame::openPackage()
{
    std::string package = choosePackage();
    if (package.empty()) {
        state_ = kStopping;
        step();
        return;
    }
    // lastBox_ goes into the failure texts, so a box seen during an earlier package must not be
    // named for this one.
    if (package != package_) {
        package_ = package;
        lastBox_.clear();
    }
    // Subscribed before any command goes out, so that the screen change it causes reaches
    // onScreen.
    subscribe(kEventLayoutDidChange);
    subscribe(JButton::kUserInteractionEvent);
    GameFlow* flow = zoautoplay_detail::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    if (game != nullptr && episode != nullptr && !game->canBeOpened()) {
        // The package waits for artifacts: each one missing is assembled
        // first, then the episode tree opens it.
        ArtifactMng* artifacts = ArtifactMng::instance();
        const Game::ElementMap& discovered = flow->getOpenedElementsMap();
        // Handles one artifact per call. After its submission onScreen calls step, which comes
        // back here, skips the opened ones and takes the next.
        for (const std::string& id : episode->getNeedArtifacts()) {
            Artifact* artifact = artifacts != nullptr ? artifacts->findArtifact(id) : nullptr;
            if (artifact == nullptr) {
                fail(fmt::format("package {} needs the artifact {}, which the game does not define", package, id));
                return;
            }
            if (artifact->isOpened())
                continue;
            // Checked before the artifacts screen is shown, so a submission that lacks an element
            // is never tried.
            for (const std::string& element : artifact->getElements()) {
                if (discovered.find(element) == discovered.end()) {
                    fail(fmt::format("artifact {} needs the element {}, which is not discovered", id, element));
                    return;
                }
            }
            assemble(id);
            return;
        }
        // Reached when every needed artifact is opened and the package still cannot be; the
        // episode tree has to mark it first.
        openThroughTree();
        return;
    }
    zoautoplay_detail::dispatch("play_episode", {package, std::string(), "1"}, std::string());
}

void zoAutoPlayGame::assemble(const std::string& artifact)
{
    // Set before the screen is requested: onScreen submits only when artifact_ is filled and
    // submitted_ is false.
    artifact_ = artifact;
    submitted_ = false;
    if (Application* application = Application::instance()) {
        MessageQueue& messages = application->getMessageQueue();
        // Old entries are removed first, so the artifacts screen finds just this identifier in the
        // list.
        messages.clearMessages(zoautoplay_detail::kArtifactIdMessage);
        messages.addMessage(zoautoplay_detail::kArtifactIdMessage, artifact);
    }
    zoautoplay_detail::dispatch("layout", {zoautoplay_detail::kArtifactsScreen}, std::string());
}

void zoAutoPlayGame::submitArtifact(Layout* layout)
{
    auto* screen = dynamic_cast<ArtifactsLayout*>(layout);
    Artifact* artifact = screen != nullptr ? screen->getArtifact() : nullptr;
    // Covers three cases with one text: another kind of screen, a screen without an artifact, and
    // one that shows a different artifact.
    if (artifact == nullptr || artifact->getId() != artifact_) {
        fail(fmt::format("the artifacts screen does not show the artifact {}", artifact_));
        return;
    }
    if (screen->getAttemptsLeft() <= 0) {
        fail(fmt::format("artifact {} has no submission attempts left", artifact_));
        return;
    }
    if (!screen->placeElements(artifact->getElements())) {
        fail(fmt::format("the elements of the artifact {} do not fit the artifacts screen's slots", artifact_));
        return;
    }
    // Set before the dispatch, because the submission may itself lead to another screen, and
    // onScreen then needs to know that this artifact is done with.
    submitted_ = true;
    zoautoplay_detail::dispatch("submit", {}, Layout::kHandlerName);
    // The result is read straight after the dispatch, so the submission must be carried out within
    // that call.
    if (!artifact->isOpened())
        fail(fmt::format("the artifacts screen refused the artifact {}", artifact_));
}

void zoAutoPlayGame::openThroughTree()
{
    // With the tree already on screen there is no arrival to wait for, so it is tapped now;
    // otherwise treePending_ makes onScreen do it when the tree appears.
    if (currentScreenName() == zoautoplay_detail::kTreeScreen) {
        tapTree();
        return;
    }
    treePending_ = true;
    zoautoplay_detail::dispatch("layout", {zoautoplay_detail::kTreeScreen}, std::string());
}

void zoAutoPlayGame::tapTree()
{
    treePending_ = false;
    // The tree's box for the package marks it openable once every artifact is
    // there; once the box is answered the package is opened again.
    zoautoplay_detail::dispatch("play_episode", {package_}, Layout::kHandlerName);
    // state_ is still kOpening, so the first tick without a box runs openPackage again.
    due_ = true;
}

// Empty when there are no widget services or the current screen is no Layout.
std::string zoAutoPlayGame::currentScreenName()
{
    WidgetServices* services = WidgetServices::instance();
    auto* layout = dynamic_cast<Layout*>(services != nullptr ? services->getCurrentScreen() : nullptr);
    return layout != nullptr ? layout->getLayoutName() : std::string();
}

bool zoAutoPlayGame::onEvent(const Event& event)
{
    if (event.name == kEventLayoutDidChange) {
        quietSteps_ = 0;
        onScreen(event.data.object<Layout>());
    } else if (event.name == JButton::kUserInteractionEvent) {
        // A touch ends the run only during play on the game screen; while a package is being
        // opened, or on other screens, it is ignored. failure_ stays empty in this case.
        if (state_ == kPlaying && currentScreenName() == zoautoplay_detail::kGameScreen) {
            state_ = kStopping;
            step();
        }
    }
    return false;
}

void zoAutoPlayGame::onScreen(Layout* layout)
{
    using namespace zoautoplay_detail;
    const std::string screen = layout != nullptr ? layout->getLayoutName() : std::string();
    if (state_ == kOpening) {
        // Arriving from the opening state makes the first move at once. Later arrivals while
        // playing draw a delay first.
        if (screen == kGameScreen) {
            state_ = kPlaying;
            step();
        } else if (!artifact_.empty()) {
            if (!submitted_ && screen == kArtifactsScreen) {
                submitArtifact(layout);
            } else if (submitted_ && screen != kArtifactsScreen) {
                // Back from the artifacts screen: the next artifact, or the package.
                artifact_.clear();
                submitted_ = false;
                // Runs openPackage again, which works out from the artifacts' present state what
                // is still needed.
                step();
            }
        } else if (treePending_ && screen == kTreeScreen) {
            tapTree();
        }
        return;
    }
    if (state_ != kPlaying)
        return;
    // The chain can end on any screen (the last end screens lead elsewhere
    // than the game screen): test first.
    if (chainFinished()) {
        state_ = kStopping;
        step();
    } else if (screen == kResultScreen) {
        // The result screen's own way out runs the game flow's next screen
        // (end teaser, next package).
        dispatch("back", {}, Layout::kHandlerName);
    } else if (screen == kGameScreen) {
        moveWait_ = nextMoveDelay() * pace_;
    } else if (screen == kTreeScreen) {
        // The game sent the player to choose a package (the next one cannot
        // be opened yet).
        state_ = kOpening;
        step();
    }
}

// The order matters: progress is measured, boxes are answered, the step bound is tested, and only
// then does a due action, a move or the quiet count get its turn.
void zoAutoPlayGame::onTimer(const JTime& /*elapsed*/)
{
    using namespace zoautoplay_detail;
    if (!running_ || (state_ != kOpening && state_ != kPlaying))
        return;
    const size_t progress = progressMeasure();
    // A package started again (a completion's reset links) counts too.
    if (progress != progress_) {
        progress_ = progress;
        steps_ = 0;
    } else {
        ++steps_;
    }
    const bool boxes = answerBoxes();
    // Answering a box can cause events that end the run, and nothing below may act on a stopped
    // one.
    if (!running_)
        return;
    const std::string screen = currentScreenName();
    // Tested before the return for boxes, so boxes that keep coming cannot stretch a run beyond
    // 120 steps without progress.
    if (steps_ >= kStepBound) {
        const std::string box = lastBox_.empty() ? std::string("none") : lastBox_;
        if (state_ == kOpening)
            fail(fmt::format("package {} did not bring \"{}\" within {} steps (screen {}, box {})", package_,
                             kGameScreen, kStepBound, screen.empty() ? "none" : screen, box));
        else
            fail(fmt::format("package {} made no discovery within {} steps (screen {}, box {})", playedPackage(),
                             kStepBound, screen.empty() ? "none" : screen, box));
        return;
    }
    // The countdown to the next move stands still while a box is up.
    if (boxes)
        return;
    if (due_) {
        step();
        return;
    }
    if (state_ == kPlaying && screen == kGameScreen) {
        quietSteps_ = 0;
        if (moveWait_ >= 0.0f) {
            // Moves fall on whole ticks: a wait of 22.5 s runs out on the 23rd, at -0.5.
            moveWait_ -= kStepSeconds;
            if (moveWait_ <= 0.0f) {
                // Cleared before step, because playMove stores the next delay in the same field.
                moveWait_ = -1.0f;
                step();
            }
        }
        return;
    }
    // Nothing happens away from the game screen: open the package again.
    if (++quietSteps_ >= kQuietSteps) {
        quietSteps_ = 0;
        // Dropped so that a request given up here does not react to a screen that arrives later;
        // openPackage finds out anew what is needed.
        treePending_ = false;
        artifact_.clear();
        submitted_ = false;
        state_ = kOpening;
        step();
    }
}

// True means that this tick belongs to the boxes, even if the answer has just closed the last one;
// the waiting action then runs on a later tick.
bool zoAutoPlayGame::answerBoxes()
{
    DialogManager* dialogs = zoautoplay_detail::dialogs();
    if (dialogs == nullptr || dialogs->isEmpty()) {
        // answered_ is only compared, never dereferenced, since the box may be gone. Clearing it
        // gives the next box a count of its own.
        answered_ = nullptr;
        return false;
    }
    quietSteps_ = 0;
    Dialog* box = dialogs->currentDialog();
    // One that comes up or goes away is answered once it has settled.
    if (box == nullptr || dialogs->getState() != DialogManager::kSettled || box->isAnimating() ||
        box->isDismissing())
        return true;
    // Taken before the answer, which may destroy the box.
    lastBox_ = describeBox(box);
    // A box first answered at tick 10 is answered again at ticks 11 to 14 and shut at tick 15,
    // when the count reaches kBoxPatience. Ticks on which it is moving do not count.
    if (box != answered_) {
        answered_ = box;
        answeredSteps_ = 0;
    } else if (++answeredSteps_ >= kBoxPatience) {
        // A box that stays whatever it is told is shut.
        answered_ = nullptr;
        dialogs->closeAll(false);
        // If nothing is left, the same tick goes on to the waiting action.
        return !dialogs->isEmpty();
    }
    if (!takeReward(box))
        box->onBack();
    return true;
}

// Presses the first of the two buttons that exists by calling the box's own click handler. A bonus
// already granted, or one without either button, gives false and is closed like other boxes.
bool zoAutoPlayGame::takeReward(Dialog* box)
{
    auto* bonus = dynamic_cast<MessageBoxDailyBonus*>(box);
    if (bonus == nullptr || bonus->isGranted())
        return false;
    for (const char* name : {"get_reward", "open_bonus"}) {
        if (auto* button = bonus->findChildAs<JButton>(name, true)) {
            bonus->onButtonClicked(button);
            return true;
        }
    }
    return false;
}

// Joins the parts that exist with spaces, for example: file.xml (id) "message". The result is
// never empty, so "none" in a failure text means that no box was described.
std::string zoAutoPlayGame::describeBox(Dialog* box)
{
    std::string text = box->getXmlFile();
    if (text.empty())
        text = box->getName();
    if (!box->getDialogId().empty())
        text += (text.empty() ? "" : " ") + std::string("(") + box->getDialogId() + ")";
    // A message box says which message it showed.
    if (auto* message = dynamic_cast<JMessageBox*>(box)) {
        auto found = message->getTexts().find(JMessageBox::kTextMessage);
        if (found != message->getTexts().end() && !found->second.empty())
            text += (text.empty() ? "" : " ") + std::string("\"") + found->second + "\"";
    }
    return text.empty() ? std::string("unnamed") : text;
}

std::string zoAutoPlayGame::playedPackage() const
{
    // The game flow leads from package to package by itself while the player plays.
    GameFlow* flow = zoautoplay_detail::gameFlow();
    return flow != nullptr && !flow->getCurrentGameName().empty() ? flow->getCurrentGameName() : package_;
}

// Packages without a game do not keep the chain open, and a missing game flow counts as finished.
bool zoAutoPlayGame::chainFinished()
{
    GameFlow* flow = zoautoplay_detail::gameFlow();
    if (flow == nullptr)
        return true;
    for (const std::string& name : flow->getLogicGame().getChain(flow->getEpisodeToPlay(), true)) {
        Game* game = flow->getGame(name);
        if (game != nullptr && !game->isCompleted())
            return false;
    }
    return true;
}

// Two packages with 10 and 4 opened elements, the first of them completed, give 15.
size_t zoAutoPlayGame::progressMeasure()
{
    GameFlow* flow = zoautoplay_detail::gameFlow();
    size_t measure = 0;
    if (flow == nullptr)
        return measure;
    for (const auto& [name, game] : flow->getGames())
        if (game != nullptr)
            measure += game->getOpenedElements().size() + (game->isCompleted() ? 1 : 0);
    return measure;
}

void zoAutoPlayGame::playMove()
{
    // Tested here as well as in onScreen, because the chain can be completed without a change of
    // screen.
    if (chainFinished()) {
        state_ = kStopping;
        step();
        return;
    }
    // The next move, unless the game screen shows again first (a new delay then).
    moveWait_ = nextMoveDelay() * pace_;
    zoautoplay_detail::dispatch("initialize", {}, Layout::kHandlerName);
}

// The first draw picks the range, the second the place in it. About 7.5 % of the delays are short,
// 2 to 10 s, the rest 22 to 37 s: a = 0.9 with b = 0.5 gives 6 s, a = 0 with b = 0.5 gives 29.5 s.
float zoAutoPlayGame::nextMoveDelay()
{
    float a = ofRandom(-1.0f, 1.0f);
    float b = ofRandomuf();
    float delay = a >= 0.85f ? 2.0f + 8.0f * b : 22.0f + 15.0f * b;
    return delay > 0.0f ? delay : 2.0f;
}

// The run is already stopped when this returns, with artifact_ cleared, so callers return right
// after it.
void zoAutoPlayGame::fail(const std::string& reason)
{
    failure_ = reason;
    ofLog(OF_LOG_ERROR, "The automatic player stops: %s", reason.c_str());
    state_ = kStopping;
    step();
}

// Leaves failure_ in place for getFailure.
void zoAutoPlayGame::stop()
{
    running_ = false;
    state_ = kIdle;
    due_ = false;
    moveWait_ = -1.0f;
    artifact_.clear();
    submitted_ = false;
    treePending_ = false;
    answered_ = nullptr;
    // Done before the main menu is requested, so that its arrival does not come back to onScreen.
    unsubscribeAll();
    if (Application* application = Application::instance())
        application->getScheduler().cancel(this);
    zoautoplay_detail::dispatch("layout", {"MainMenu"}, std::string());
}
