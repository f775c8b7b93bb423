/*
 * Picks the bonus target: the names of the found elements go with the pair table to
 * ZuzavErurLogic, which returns the candidates, and one of them is drawn at random and announced.
 * The kids-safe filter is handed along as a callback, so it is applied while the candidates are
 * being worked out.
 */
#include "minigames/TargetElement.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/StringUtils.h"
#include "minigames/IMTGame.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/PairTable.h"
#include "minigames/ZuzavErurLogic.h"

bool TargetElement::isPairUsable(const PairReaction& pair, bool kidsSafe) const
{
    if (!kidsSafe)
        return true;
    const IMTGame::ElementTable& table = game_->getElements();
    for (const std::string* result : {&pair.result1, &pair.result2, &pair.result3}) {
        // Unused result slots are empty and do not count against the pair; one named result
        // outside the table rules it out.
        if (!result->empty() && table.find(*result) == table.end())
            return false;
    }
    return true;
}

std::vector<std::string> TargetElement::collectCandidates(const PairTable& pairs, bool kidsSafe) const
{
    std::vector<std::string> owned;
    for (const auto& [name, entry] : game_->getElements()) {
        if (entry.found)
            owned.push_back(name);
    }
    return ZuzavErurLogic::targetCandidates(owned, pairs, passCount_,
                                            [&](const PairReaction& pair) { return isPairUsable(pair, kidsSafe); });
}

void TargetElement::chooseTarget(const PairTable& pairs, bool kidsSafe, MiniGameRandom& random)
{
    // Cleared first, so that with no candidates the old target is gone and no event is sent.
    name_.clear();
    const std::vector<std::string> candidates = collectCandidates(pairs, kidsSafe);
    if (candidates.empty())
        return;
    name_ = candidates[static_cast<size_t>(random.below(static_cast<int32_t>(candidates.size())))];
    sendBonusEvent();
}

void TargetElement::sendBonusEvent() const
{
    sendJEvent("e_mt_bonus_ele", EventValue(this),
               "{\"element\":{\"name\":" + jsonQuoted(name_) +
                   ",\"frame\":\"transparency\",\"size\":{\"slotSize\":true}},\"text\":{\"id\":\"score\",\"msg\":\"150\"}}");
}
