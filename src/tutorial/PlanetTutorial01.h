#pragma once

#include "core/EventListener.h"
#include "core/TimerListener.h"
#include "tutorial/ATutorial.h"
#include "ui/DialogDelegate.h"

class SchedulerTime;

// "tut_planet_1" on "Planet": completes when the planet's appear effect has
// finished twice (counted across runs) or 1.5 s after the screen became
// current, then hands over to the second tutorial ("e_show_tut_02").
class PlanetTutorial01 : public ATutorial, public EventListener, public TimerListener, public DialogDelegate {
public:
    static constexpr const char* kId = "tut_planet_1";
    static constexpr float kWaitSeconds = 1.5f;

    PlanetTutorial01();
    ~PlanetTutorial01() override;

    void onActivate() override;
    void onDeactivate() override;
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    void reset() override;

    // "e_shower_finish" with the integer 0: one more finish counted.
    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    // Hands over to the second tutorial without completing.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    int getElementShowedCount() const { return elementShowedCount_; }

private:
    void finish();
    void cancelTimer();

    int elementShowedCount_ = 0;
    SchedulerTime* scheduler_ = nullptr;
};
