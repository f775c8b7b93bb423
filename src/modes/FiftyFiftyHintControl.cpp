/*
 * Narrows the element list by random removal. The constructor gathers the names of the opened
 * elements, an appearance starts again from that full set, and each use runs the names still left
 * through reduce, writes the result to the filter and rebuilds the list. cancel puts the full set
 * back in the filter but leaves current_ alone, so a later use in the same appearance continues
 * from the narrowed set.
 */
#include "modes/FiftyFiftyHintControl.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "menus/AlphabetWidget.h"
#include "model/GameFlow.h"
#include "modes/ArtifactsLayout.h"
#include "modes/IArtifactsLayout.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

FiftyFiftyHintControl::FiftyFiftyHintControl(IArtifactsLayout* owner) : ArtHintControl(owner, kGood)
{
    if (GameFlow* flow = ScreenServices::gameFlow()) {
        for (const auto& entry : flow->getOpenedElementsMap())
            all_.insert(entry.first);
    }
    artifactElementFilter() = all_;
}

void FiftyFiftyHintControl::willAppear()
{
    Widget::willAppear();
    current_ = all_;
    subscribe("event_artifact_add_hint");
}

void FiftyFiftyHintControl::didDisappear()
{
    ArtHintControl::didDisappear();
}

bool FiftyFiftyHintControl::onEvent(const Event& event)
{
    if (event.name == "event_artifact_add_hint")
        rebuildList();
    return false;
}

void FiftyFiftyHintControl::rebuildList()
{
    IArtifactsLayout* owner = getOwner();
    if (AlphabetWidget* list = owner != nullptr ? owner->getElementList() : nullptr)
        list->rebuild();
}

FiftyFiftyHintControl::Names FiftyFiftyHintControl::reduce(const Names& list) const
{
    IArtifactsLayout* owner = getOwner();
    if (owner == nullptr || owner->getArtifact() == nullptr || list.empty())
        return list;
    size_t total = list.size();
    std::vector<std::string> records = collectArtifactElements(owner);
    Names work = list;
    size_t found = 0;
    // The artifact's own names leave the pool first so that the draw cannot hit them. erase
    // returns 0 for a repeated or unlisted name, so found counts each listed one once.
    for (const std::string& name : records)
        found += work.erase(name);
    // 10 listed names with 3 of the artifact's give min(5, 7) = 5 removals; 4 with 3 give min(2,
    // 1) = 1.
    size_t n = std::min(total / 2, total - found);
    if (n == 0)
        return list;
    for (size_t i = 0; i < n && !work.empty(); ++i) {
        // A set has no access by index, so the iterator is walked k steps, with k below the
        // current size.
        auto k = static_cast<unsigned>(std::rand()) % static_cast<unsigned>(work.size());
        work.erase(std::next(work.begin(), k));
    }
    for (const std::string& name : records)
        work.insert(name);
    return work;
}

void FiftyFiftyHintControl::apply()
{
    size_t old = current_.size();
    current_ = reduce(current_);
    // An empty result falls back to the full set.
    artifactElementFilter() = !current_.empty() ? current_ : all_;
    rebuildList();
    if (current_.size() < old)
        consumeOne();
    sendNamedEvent("event_artifacts_show_alphabet", EventValue(static_cast<Widget*>(this)));
    setActive(false);
}

void FiftyFiftyHintControl::cancel()
{
    artifactElementFilter() = all_;
    rebuildList();
}
