#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

// The card of the element the planet's appearance is announcing (layout tag
// "PlanetCinemaElement"): its "element" picture follows every announcement
// while the card is on screen.
class PlanetCinemaElement : public Widget, public EventListener {
public:
    PlanetCinemaElement() = default;
    ~PlanetCinemaElement() override = default;

    void willAppear() override;
    void didDisappear() override;
    // Never consumes the event.
    bool onEvent(const Event& event) override;
};
