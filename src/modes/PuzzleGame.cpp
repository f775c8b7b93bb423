/*
 * Plays an episode with counted units, where react() moves units from sources to results and
 * undo() moves them back. Both change the same shared state: element counts, the opened maps and
 * group views, the made reactions and the list of last reactions. The checker reads counts and
 * last reactions, so it runs after they change and before the final save. canReact() and
 * hasEnoughElements() only answer questions; react() does not call them.
 */
#include "modes/PuzzleGame.h"

#include "core/Json.h"
#include "core/MessageQueue.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <map>

namespace puzzle_game_detail {

const char* const kReactionElements = "REACTION_ELEMENTS";

} // namespace puzzle_game_detail

PuzzleGame::PuzzleGame()
{
    set("showStatusBar", "1");
}

PuzzleGame::~PuzzleGame() = default;

void PuzzleGame::load(int mode)
{
    Game::load(mode);
    // The base load gives every element its count from the episode; in a
    // puzzle the count is the units held, so what is not held has none (a
    // used-up start element would otherwise come back with its start count).
    for (auto& [name, element] : elements_)
        if (openedElements_.find(name) == openedElements_.end())
            element->setCount(0);
    // A restored save may list any number of last reactions; the newest are kept.
    while (lastReactions_.size() > kMaxLastReactions)
        lastReactions_.pop_front();
    // Comes after the counts and last reactions are corrected, because run() starts its search
    // from both. A new checker also reads the target and reactions of the episode now loaded.
    checker_.reset();
    checker_ = std::make_unique<PuzzleDeadEndChecker>(*this);
    checker_->run();
}

std::string PuzzleGame::getTargetElement() const
{
    return episode_ != nullptr ? episode_->getParameter("targetElement") : std::string();
}

void PuzzleGame::elementsOfGroup(const std::string& group, bool, std::vector<ElementInfo*>& out)
{
    out.clear();
    const ElementsByGroup& byGroup = getElementsByGroup();
    auto found = byGroup.find(group);
    if (found == byGroup.end())
        return;
    // An element with 3 units appears as the same pointer three times, so entries are not unique.
    // The openedOnly argument has no effect.
    for (const auto& [name, element] : found->second)
        for (int64_t unit = 0; unit < element->getCount(); ++unit)
            out.push_back(element);
}

bool PuzzleGame::hasEnoughElements(const ReactionSource& sources)
{
    // Equal sources are added up first: A + A needs 2 units of A, so one held unit is refused.
    std::map<std::string, int64_t> needed;
    for (const std::string& name : sources)
        ++needed[name];
    for (const auto& [name, count] : needed) {
        const ElementInfo* element = findElement(name);
        if (element == nullptr || element->getCount() < count)
            return false;
    }
    return true;
}

int64_t PuzzleGame::countUnitsInGroup(const std::string& group) const
{
    int64_t units = 0;
    for (const auto& [name, element] : openedElements_)
        if (element->getGroup() == group)
            units += element->getCount();
    return units;
}

bool PuzzleGame::canReact(const ReactionSource& sources, const ReactionResult& results, int limit)
{
    if (results.isEmpty())
        return true;
    // Net change per group that receives a result. In a group with 20 units and a limit of 20,
    // taking one and giving one passes (20), but taking one and giving two is refused (21).
    std::map<std::string, int64_t> change;
    for (const std::string& name : results)
        if (const ElementInfo* element = findElement(name))
            ++change[element->getGroup()];
    for (const std::string& name : sources) {
        const ElementInfo* element = findElement(name);
        if (element == nullptr)
            continue;
        auto entry = change.find(element->getGroup());
        // Groups that only lose units get no entry, as they cannot become too full through this
        // reaction.
        if (entry != change.end())
            --entry->second;
    }
    for (const auto& [group, delta] : change)
        if (delta + countUnitsInGroup(group) > limit)
            return false;
    return true;
}

void PuzzleGame::consumeElement(const std::string& name, bool all)
{
    ElementInfo* element = findElement(name);
    if (element == nullptr)
        return;
    element->setCount(all ? 0 : std::max<int64_t>(element->getCount() - 1, 0));
    // While units remain, the element stays opened and no view has to change.
    if (element->getCount() > 0)
        return;

    // Builds the views first, so that none is built later from stale state.
    getOpenedAvailableElements();
    getOpenedAvailableGroups();
    getElementsByGroup();
    openedElements_.erase(name);
    openedAvailableElements_.erase(name);
    const std::string& group = element->getGroup();
    auto byGroup = elementsByGroup_.find(group);
    if (byGroup != elementsByGroup_.end())
        byGroup->second.erase(name);
    // The group itself goes only with its last opened element; otherwise an empty group would stay
    // in the group views.
    bool groupHeld = false;
    for (const auto& [other, held] : openedElements_)
        if (held->getGroup() == group) {
            groupHeld = true;
            break;
        }
    if (!groupHeld) {
        if (byGroup != elementsByGroup_.end())
            elementsByGroup_.erase(byGroup);
        openedGroups_.erase(group);
        openedAvailableGroups_.erase(group);
    }
}

void PuzzleGame::addMadeReaction(const LogicReactionInfo& reaction)
{
    auto made = madeReactions_.find(reaction.getSources());
    if (made == madeReactions_.end()) {
        made = madeReactions_.emplace(reaction).first;
        // Starts at 1 whatever use count the copied reaction carried.
        const_cast<ReactionInfo&>(*made).setUseCount(1);
    } else {
        // The use count is no part of the set's order.
        const_cast<ReactionInfo&>(*made).increment();
    }
}

void PuzzleGame::removeMadeReaction(const LogicReactionInfo& reaction, bool force)
{
    auto made = madeReactions_.find(reaction.getSources());
    if (made == madeReactions_.end())
        return;
    ReactionInfo& record = const_cast<ReactionInfo&>(*made);
    record.setUseCount(std::max<int64_t>(record.getUseCount() - 1, 0));
    // A reaction made twice stays with count 1 after one removal and goes with the second; force
    // drops it at once.
    if (force || record.getUseCount() == 0)
        madeReactions_.erase(made);
}

void PuzzleGame::addLastReaction(const LogicReactionInfo& reaction)
{
    lastReactions_.push_back(reaction);
    // The time is set on the stored copy, leaving the caller's reaction unchanged.
    lastReactions_.back().setTime(GameClock::currentTime());
    while (lastReactions_.size() > kMaxLastReactions)
        lastReactions_.pop_front();
}

void PuzzleGame::runChecker()
{
    if (checker_ != nullptr)
        checker_->run();
}

void PuzzleGame::react(const ReactionSource& sources)
{
    const ReactionSet& reactions = getAvailableReactions();
    auto found = reactions.find(sources);
    // An unknown combination, or one without results, changes nothing and is not saved.
    if (found == reactions.end() || found->getResults().isEmpty())
        return;
    // A copy: listeners of the events below may empty the views.
    const LogicReactionInfo reaction = *found;

    // A win is recorded once, before any unit moves; making the target again later does not set it
    // again.
    if (!isCompleted()) {
        const std::string target = getTargetElement();
        if (!target.empty() && reaction.getResults().contains(target)) {
            set("gameWin", "1");
            setCompleted(true);
        }
    }
    addLastReaction(reaction);
    addMadeReaction(reaction);
    // Results are opened before sources are consumed, so an element that is both does not drop to
    // zero and out of the views in between.
    for (const std::string& name : reaction.getResults())
        openElement(name, 0, true);
    for (const std::string& name : reaction.getSources())
        consumeElement(name, false);
    // Runs before the save, so that a dead end found now is already set in the game when it is
    // written.
    runChecker();
    saveToFile();
    updateElementMarks();
}

void PuzzleGame::revertReaction(const LogicReactionInfo& reaction)
{
    // Reverses the units and the made count only. The list of last reactions and the checker are
    // left to undo().
    for (const std::string& name : reaction.getSources())
        openElement(name, 0, true);
    for (const std::string& name : reaction.getResults()) {
        consumeElement(name, false);
        if (const ElementInfo* element = findElement(name))
            NewElementMng::remove(element->getGroup());
    }
    removeMadeReaction(reaction, false);
    saveToFile();
    updateElementMarks();
}

void PuzzleGame::undo()
{
    if (lastReactions_.empty())
        return;
    // A copy, since pop_back() below destroys the list's own entry.
    const LogicReactionInfo reaction = lastReactions_.back();

    ScreenServices* services = ScreenServices::instance();
    GameFlow* flow = services != nullptr ? services->getGameFlow() : nullptr;
    Json message("{}");
    message.add("game", JSON_STRING).setString(flow != nullptr ? flow->getCurrentGameName() : std::string());
    // The roles are swapped for the message: undoing A + B = C sends C as the source and A and B
    // as results, none marked new.
    JsonNode sourcesNode = message.add("sources", JSON_ARRAY);
    for (const std::string& name : reaction.getResults())
        sourcesNode.add(std::string(), JSON_STRING).setString(name);
    JsonNode resultsNode = message.add("results", JSON_ARRAY);
    for (const std::string& name : reaction.getSources()) {
        JsonNode entry = resultsNode.add(std::string(), JSON_OBJECT);
        entry.add("name", JSON_STRING).setString(name);
        entry.add("new", JSON_BOOL).setBool(false);
    }
    message.add("isUndo", JSON_BOOL).setBool(true);
    if (MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr)
        queue->addMessage(puzzle_game_detail::kReactionElements, message.toString(std::string()));

    revertReaction(reaction);
    lastReactions_.pop_back();
    if (checker_ != nullptr) {
        // Must precede run(), which would otherwise keep the frozen count and leave the progress
        // where the dead end put it.
        checker_->clearDeadEnd();
        checker_->run();
    }
    if (isCompleted()) {
        Progress progress = getProgress(false, false);
        // If no target unit is left, one reaction is missing, say 14 of 15, and the win is
        // withdrawn so its box can come up again. If another target unit is still held, progress
        // stays full and the win stands.
        if (progress.first != progress.second) {
            setCompleted(false);
            set("showWinDlg", "0");
        }
    }
    // revertReaction() saved before the last reaction was dropped and the checker ran, so this
    // second save is needed.
    saveToFile();
}

Game::Progress PuzzleGame::getProgress(bool, bool)
{
    if (checker_ == nullptr)
        return {0u, static_cast<unsigned>(PuzzleDeadEndChecker::kDefaultMinimum)};
    return checker_->getProgress();
}

LogicReactionInfo PuzzleGame::getHintReaction()
{
    const LogicReactionInfo* hint = checker_ != nullptr ? checker_->getHint() : nullptr;
    // Returned by value because the hint lives inside the checker, which the next load replaces.
    // Without a hint the reaction is empty.
    return hint != nullptr ? *hint : LogicReactionInfo();
}
