// Hints and progress of Game.

#include "model/Game.h"

#include "model/LogicEpisode.h"

#include <cstdlib>
#include <vector>

// Candidates are available reactions not hinted yet that would yield at least one unopened
// element; `strict` also asks that each source is ready. The chosen one goes into
// hintedReactions_, so it isn't offered again until nextHint clears that set. An empty reaction
// means there was no candidate.
LogicReactionInfo Game::chooseHint(bool strict)
{
    const ElementMap& opened = getOpenedAvailableElements();
    std::vector<const LogicReactionInfo*> candidates;
    for (const LogicReactionInfo& reaction : getAvailableReactions()) {
        if (hintedReactions_.find(reaction) != hintedReactions_.end())
            continue;
        bool sourcesReady = true;
        if (strict) {
            for (const std::string& name : reaction.getSources()) {
                if (!isElementReady(name)) {
                    sourcesReady = false;
                    break;
                }
            }
        }
        if (!sourcesReady)
            continue;
        for (const std::string& name : reaction.getResults()) {
            if (opened.find(name) == opened.end()) {
                candidates.push_back(&reaction);
                // One unopened result is enough; without the break a reaction with two of them
                // would be listed twice and drawn twice as often.
                break;
            }
        }
    }
    // Must precede the draw: a remainder by a size of 0 is undefined.
    if (candidates.empty())
        return LogicReactionInfo();
    // The process-wide generator, seeded elsewhere.
    const LogicReactionInfo& chosen = *candidates[static_cast<size_t>(std::rand()) % candidates.size()];
    hintedReactions_.insert(chosen);
    return chosen;
}

LogicReactionInfo Game::getHintReaction()
{
    return nextHint(true);
}

LogicReactionInfo Game::getAnyHintReaction()
{
    return nextHint(false);
}

LogicReactionInfo Game::nextHint(bool strict)
{
    LogicReactionInfo hint = chooseHint(strict);
    if (!hint.getSources().isEmpty())
        return hint;
    if (!hintedReactions_.empty()) {
        // Every candidate was hinted: start over with the strict choice.
        hintedReactions_.clear();
        // The set is empty now, so a strict round that finds no candidate ends at the last return
        // instead of recursing again.
        return getHintReaction();
    }
    return LogicReactionInfo();
}

Game::Progress Game::getProgress(bool includeStart, bool includeAll)
{
    if (completed_)
        return Progress(1, 1);
    if (getSaveVersion() != 2)
        return Progress(0, 1);
    unsigned opened = 0;
    unsigned total = 0;
    unsigned weight = 0;
    unsigned readyWeight = 0;
    for (const auto& [name, element] : elements_) {
        if (kidsSafe_ && element->isAdult())
            continue;
        // Either flag lets start elements count; they are skipped when both are off.
        if (!includeStart && !includeAll && element->getInitial() == 1)
            continue;
        ++total;
        if (element->isQuest())
            ++weight;
        if (isElementReady(name)) {
            ++opened;
            if (element->isQuest())
                ++readyWeight;
        }
    }
    // Replaces the total alone: 12 ready of 40 counted with a spec total of 30 gives (12, 30).
    if (episode_ != nullptr && episode_->getSpecTotal() > 0)
        total = static_cast<unsigned>(episode_->getSpecTotal());
    // Quest elements outrank the count: 3 of 3 ready give (1, 1) even at 20 of 50 elements.
    // Without quest elements the rule doesn't apply.
    if (weight > 0 && weight == readyWeight)
        return Progress(1, 1);
    return Progress(opened, total);
}
