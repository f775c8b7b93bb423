/*
 * Turns the units a game holds into progress and a hint by searching for the shortest chain of
 * reactions to the target. Construction reads the settings and reactions, and prepare() replaces
 * names with dense numbers, which search() needs for its start vectors. run() feeds search() from
 * the game and translates the outcome into the remaining count, the hint and, at a new dead end, a
 * game property. That property outranks later results until clearDeadEnd() resets it, so clearing
 * has to come before a fresh run.
 */
#include "modes/PuzzleDeadEndChecker.h"

#include "core/PathUtils.h"
#include "model/LogicEpisode.h"
#include "model/LogicReactionList.h"
#include "modes/PuzzleGame.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace dead_end_detail {

const char* const kDeadEndProgress = "deadEndProgress";
// Units beyond this change nothing in a search of at most 2999 steps.
constexpr int64_t kUnitCap = 1 << 30;

// The part of a resolved path below the data root (the whole path when it
// does not start there).
std::string belowDataRoot(const std::string& path)
{
    ScreenServices* services = ScreenServices::instance();
    std::string root = services != nullptr ? services->getGameDataPath(std::string()) : std::string();
    if (root.empty() || path.compare(0, root.size(), root) != 0)
        return path;
    // A shared prefix is not enough: with root "data", "data2/x" is another folder and is returned
    // whole, while "data/x" gives "x".
    if (root.back() != '/' && path.size() > root.size() && path[root.size()] != '/')
        return path;
    size_t from = root.size();
    while (from < path.size() && path[from] == '/')
        ++from;
    return path.substr(from);
}

} // namespace dead_end_detail

PuzzleDeadEndChecker::PuzzleDeadEndChecker(PuzzleGame& game) : game_(&game)
{
    target_ = game.getTargetElement();
    LogicEpisode* episode = game.getEpisode();
    if (episode != nullptr) {
        const std::string& name = episode->getName();
        if (episode->hasParameter("minimumReactions")) {
            std::string text = episode->getParameter("minimumReactions");
            // Text that is no number becomes -1 and so fails the same test as "0"; in both cases
            // the default of 15 stays.
            int value = readWholeNumber(text, -1);
            if (value >= 1) {
                minimumReactions_ = value;
            } else {
                ofLog(OF_LOG_WARNING, "puzzle %s: minimumReactions \"%s\" is no positive whole number; %d is used",
                      name.c_str(), text.c_str(), kDefaultMinimum);
            }
        }
        std::string file = episode->getParameter("filteredReactions");
        if (!file.empty()) {
            std::string path = resolvePath(episode->getPath(), file);
            if (!isContainedRelativePath(dead_end_detail::belowDataRoot(path))) {
                ofLog(OF_LOG_ERROR, "puzzle %s: filteredReactions \"%s\" leaves the data folder; no reactions are searched",
                      name.c_str(), file.c_str());
            } else {
                LogicReactionList list;
                list.setCsv(true);
                list.load(path);
                // The position in this vector is the reaction's number everywhere below. hint_
                // points into it, so it must not be changed once a search has run.
                reactions_.assign(list.getReactionSet().begin(), list.getReactionSet().end());
            }
        }
    }
    remaining_ = minimumReactions_;
    prepare();
}

PuzzleDeadEndChecker::PuzzleDeadEndChecker(const std::vector<LogicReactionInfo>& reactions, const std::string& target,
                                           int minimum)
    : minimumReactions_(minimum), remaining_(minimum), target_(target), reactions_(reactions)
{
    prepare();
}

void PuzzleDeadEndChecker::prepare()
{
    // Numbers follow first appearance, from 0 without gaps, so they can index startUnits_. A name
    // seen again keeps its number, as emplace does not overwrite.
    auto intern = [this](const std::string& name) {
        auto inserted = elementNumbers_.emplace(name, static_cast<int>(elementNumbers_.size()));
        return inserted.first->second;
    };
    compiled_.clear();
    for (size_t i = 0; i < reactions_.size(); ++i) {
        const LogicReactionInfo& reaction = reactions_[i];
        PuzzleSearchState::Reaction record;
        auto source = reaction.getSources().begin();
        // Rows of the list always have two sources.
        record.first = intern(*source);
        ++source;
        record.second = source != reaction.getSources().end() ? intern(*source) : record.first;
        for (const std::string& result : reaction.getResults())
            record.results.push_back(intern(result));
        compiled_.push_back(std::move(record));
        reactionNumbers_.emplace(reaction.getSources().toString(), static_cast<int>(i));
    }
    // The target may occur in no reaction and still needs a number, so it is interned before
    // startUnits_ is sized.
    targetNumber_ = target_.empty() ? PuzzleSearchState::kNone : intern(target_);
    startUnits_.assign(elementNumbers_.size(), 0);
    startUses_.assign(compiled_.size(), 0);
}

PuzzleDeadEndChecker::Outcome PuzzleDeadEndChecker::search(const std::map<std::string, int64_t>& units,
                                                           const std::vector<std::string>& recentKeys)
{
    std::fill(startUnits_.begin(), startUnits_.end(), 0);
    std::fill(startUses_.begin(), startUses_.end(), 0);
    for (const auto& [name, count] : units) {
        // Looked up, never interned: a held element that is neither in a reaction nor the target
        // cannot matter, and a new number would exceed startUnits_.
        auto found = elementNumbers_.find(name);
        if (found != elementNumbers_.end())
            startUnits_[found->second] = static_cast<int32_t>(std::clamp<int64_t>(count, 0, dead_end_detail::kUnitCap));
    }
    for (const std::string& key : recentKeys) {
        auto found = reactionNumbers_.find(key);
        // Uses are kept in a byte, so counting stops at 255 instead of wrapping to 0.
        if (found != reactionNumbers_.end() && startUses_[found->second] < 255)
            ++startUses_[found->second];
    }

    states_.reset(startUnits_.size(), compiled_.size());
    states_.appendStart(startUnits_, startUses_);
    // State 0 is the start. If it already holds the target, the loop ends at once and the depth is
    // that of the start.
    long goal = states_.holds(0, targetNumber_) ? 0 : -1;
    size_t head = 0;
    int budget = kBudget;
    Outcome outcome;
    while (head < states_.size()) {
        // One unit of budget goes per expanded state and the last is never spent: from 3000, 2999
        // expansions leave 1 and the search stops.
        if (goal >= 0 || budget < 2)
            break;
        --budget;
        for (size_t r = 0; r < compiled_.size(); ++r) {
            if (!states_.canApply(head, r, compiled_[r]) || !states_.appendChild(head, r, compiled_[r]))
                continue;
            // Children go to the end and states are expanded in order, so the first one holding
            // the target is at the least depth. Later hits must not replace it.
            if (goal < 0 && states_.holds(states_.size() - 1, targetNumber_))
                goal = static_cast<long>(states_.size() - 1);
        }
        ++head;
        ++outcome.expansions;
    }
    outcome.states = states_.size();
    outcome.bytes = states_.bytes();
    if (goal >= 0) {
        outcome.found = true;
        outcome.depth = states_.depth(goal);
        outcome.firstReaction = states_.firstKey(goal);
    } else {
        // Also true when the budget ends exactly with the last open state; only then is the
        // missing way proven within the search's rules.
        outcome.exhausted = head >= states_.size();
    }
    return outcome;
}

void PuzzleDeadEndChecker::run()
{
    if (game_ == nullptr)
        return;
    const Game::ElementMap& opened = game_->getOpenedAvailableElements();
    // With nothing opened, the previous count, hint and property all stay as they are.
    if (opened.empty())
        return;
    std::map<std::string, int64_t> units;
    for (const auto& [name, element] : opened)
        units.emplace_hint(units.end(), name, element->getCount());
    std::vector<std::string> recent;
    recent.reserve(game_->getLastReactions().size());
    for (const LogicReactionInfo& reaction : game_->getLastReactions())
        recent.push_back(reaction.getSources().toString());

    Outcome outcome = search(units, recent);
    if (outcome.found) {
        remaining_ = outcome.depth;
        // At depth 0 the target is already held, so there is no first reaction to point to.
        hint_ = outcome.depth == 0 ? nullptr : &reactions_[outcome.firstReaction];
        return;
    }
    hint_ = nullptr;
    int frozen = deadEndProgress();
    // An earlier dead end keeps its count, so further reactions do not move the progress. If 6
    // were remaining when the way was lost, it stays at 9 of 15.
    if (frozen >= 1) {
        remaining_ = frozen;
        return;
    }
    // The target is not held here, so at least one reaction is still missing
    // (the count of a won state would otherwise keep the progress full).
    remaining_ = std::max(remaining_, 1);
    game_->set(dead_end_detail::kDeadEndProgress, std::to_string(remaining_));
}

Game::Progress PuzzleDeadEndChecker::getProgress()
{
    int frozen = deadEndProgress();
    if (frozen > 0)
        remaining_ = frozen;
    // A way longer than the minimum shows as no progress: 18 remaining of 15 gives 0 of 15, and
    // the stored count drops to 15 too. With 5 remaining the result is 10 of 15.
    if (remaining_ > minimumReactions_) {
        remaining_ = minimumReactions_;
        return {0u, static_cast<unsigned>(minimumReactions_)};
    }
    return {static_cast<unsigned>(minimumReactions_ - remaining_), static_cast<unsigned>(minimumReactions_)};
}

void PuzzleDeadEndChecker::clearDeadEnd()
{
    // Reads back as a value below 1, which run() and getProgress() both take as no dead end.
    if (game_ != nullptr)
        game_->set(dead_end_detail::kDeadEndProgress, "-1");
}

int PuzzleDeadEndChecker::deadEndProgress() const
{
    if (game_ == nullptr || !game_->has(dead_end_detail::kDeadEndProgress))
        return -1;
    return readWholeNumber(game_->getString(dead_end_detail::kDeadEndProgress), -1);
}

int PuzzleDeadEndChecker::readWholeNumber(const std::string& text, int def)
{
    // One optional sign, then digits only: "+7" gives 7, while "", "-" and "7 " give def.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return def;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return def;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the long long cannot overflow however long the text is.
        if (value > INT_MAX)
            return def;
    }
    return static_cast<int>(negative ? -value : value);
}
