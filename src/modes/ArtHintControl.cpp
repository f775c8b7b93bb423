/*
 * Common part of the artifact hints: it keeps the active flag, finds the good by the widget's own
 * name and listens for the hide event between willAppear and didDisappear. Derived classes supply
 * apply and cancel, and the static helpers tell them which of the artifact's elements are already
 * discovered.
 */
#include "modes/ArtHintControl.h"

#include "core/Event.h"
#include "model/GameFlow.h"
#include "modes/Artifact.h"
#include "modes/IArtifactsLayout.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

ArtHintControl::ArtHintControl(IArtifactsLayout* owner, const std::string& good) : owner_(owner)
{
    setName(good);
}

ArtHintControl::~ArtHintControl()
{
    unsubscribeAll();
    endLiveness();
}

Commodity* ArtHintControl::getGood() const
{
    return ScreenServices::commodity(getName());
}

void ArtHintControl::consumeOne()
{
    if (Commodity* good = getGood())
        good->consume(1);
}

void ArtHintControl::willAppear()
{
    Widget::willAppear();
    subscribe("HINT_HIDE");
}

void ArtHintControl::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void ArtHintControl::update(JTime elapsed)
{
    Widget::update(elapsed);
    effects_.update(elapsed);
}

bool ArtHintControl::onEvent(const Event& event)
{
    if (event.name != "HINT_HIDE")
        return false;
    const char* good = event.data.text();
    // Only a name that differs is turned away; null text goes on to cancel whichever hint is
    // active.
    if (good != nullptr && getName() != good)
        return false;
    if (active_) {
        // Cleared before cancel, so a second "HINT_HIDE" sent from within it finds the control
        // inactive and stops.
        active_ = false;
        cancel();
    }
    return false;
}

LogicElementInfo* ArtHintControl::findDiscovered(const std::string& name)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return nullptr;
    const Game::ElementMap& discovered = flow->getOpenedElementsMap();
    auto found = discovered.find(name);
    return found != discovered.end() ? found->second : nullptr;
}

std::vector<std::string> ArtHintControl::collectArtifactElements(IArtifactsLayout* owner)
{
    std::vector<std::string> out;
    Artifact* artifact = owner != nullptr ? owner->getArtifact() : nullptr;
    if (artifact == nullptr)
        return out;
    // Order and repeats are kept: from fire, water, mud with water undiscovered, the result is
    // fire, mud.
    for (const std::string& name : artifact->getElements()) {
        if (findDiscovered(name) != nullptr)
            out.push_back(name);
    }
    return out;
}
