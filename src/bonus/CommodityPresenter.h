#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

struct PresentInfo;

// The invisible helper of the main game screens that hands out the presents
// of "data/present.xml": a one-time present when its package's game screen is
// shown, an event present every so many occurrences of its event on a game
// screen of its game type. The game's own screens shown in front of the game
// screen (the reaction and its result, which announces the discoveries) count
// as the game screen: the presenter listens until another screen is shown.
// Counters live in the configuration.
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

private:
    // The reaction screen and the result screen: shown in front of the game
    // screen, they keep its presenter listening.
    static bool isGameSideScreen(const Widget* screen);
    // Whether the screen is the one this presenter belongs to.
    bool isOwnScreen(const Widget* screen) const;
};
