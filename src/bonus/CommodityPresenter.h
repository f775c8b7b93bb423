#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

struct PresentInfo;

// The invisible helper of the main game screens that hands out the presents
// of "data/present.xml": a one-time present when its package's game screen is
// shown, an event present every so many occurrences of its event on a game
// screen of its game type. Counters live in the configuration.
class CommodityPresenter : public Widget, public EventListener {
public:
    static constexpr const char* kName = "CommodityPresenter";

    CommodityPresenter();

    // Adds a presenter, owned by the screen, unless the screen has one.
    static void ensure(Widget* screen);

    void willAppear() override;
    void didDisappear() override;
    // Never consumes an event.
    bool onEvent(const Event& event) override;

    void checkPresent(const PresentInfo& present);
    static std::string counterKey(const PresentInfo& present);
    static uint64_t readCounter(const PresentInfo& present);
    static void writeCounter(const PresentInfo& present, uint64_t value);
    static void notify(const PresentInfo& present);
};
