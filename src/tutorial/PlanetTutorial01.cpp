/*
 * Waits for the planet's appear effect and then starts the next tutorial by an event. Activation
 * opens two ways to finish(): the second counted effect or a one-shot timer. Whichever comes first
 * completes the tutorial, and the isComplete() checks make the other do nothing. The effect count
 * is saved with the tutorial, so it carries over between runs.
 */
#include "tutorial/PlanetTutorial01.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/SchedulerTime.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"

#include <tinyxml.h>

PlanetTutorial01::PlanetTutorial01() : ATutorial("Planet", kId) {}

PlanetTutorial01::~PlanetTutorial01()
{
    cancelTimer();
}

void PlanetTutorial01::onActivate()
{
    subscribe(kEventShowerFinish);
    ScreenServices* services = ScreenServices::instance();
    // Without a scheduler only the effect count can complete the tutorial.
    scheduler_ = services != nullptr ? services->getScheduler() : nullptr;
    if (scheduler_ != nullptr)
        scheduler_->schedule(this, 0, kWaitSeconds);
}

void PlanetTutorial01::onDeactivate()
{
    unsubscribeAll();
    cancelTimer();
}

void PlanetTutorial01::cancelTimer()
{
    if (scheduler_ != nullptr)
        scheduler_->cancel(this);
    // Null means no timer of ours is pending, which makes a second call, such as the destructor's
    // after onDeactivate(), harmless.
    scheduler_ = nullptr;
}

void PlanetTutorial01::save(TiXmlElement* element) const
{
    ATutorial::save(element);
    element->SetAttribute("elementShowedCount", elementShowedCount_);
}

void PlanetTutorial01::load(const TiXmlElement* element)
{
    ATutorial::load(element);
    elementShowedCount_ = xmlAttrInt(element, "elementShowedCount", 0);
}

void PlanetTutorial01::reset()
{
    ATutorial::reset();
    elementShowedCount_ = 0;
}

bool PlanetTutorial01::onEvent(const Event& event)
{
    // Finishes of the overview mode (data 1) do not count.
    if (event.name != kEventShowerFinish || isComplete() || event.data.integer(1) != 0)
        return false;
    // Tests the count from before this event: 0 becomes 1 and waits, then 1 becomes 2 and
    // finishes. A saved 1 finishes on the first event of the next run.
    const int seen = elementShowedCount_;
    elementShowedCount_ = seen + 1;
    if (seen > 0)
        finish();
    return false;
}

void PlanetTutorial01::onTimer(const JTime& /*elapsed*/)
{
    // A one-shot timer: the scheduler forgets it after this call.
    scheduler_ = nullptr;
    if (!isComplete())
        finish();
}

void PlanetTutorial01::finish()
{
    complete();
    sendNamedEvent(kEventShowTut02, EventValue(this));
}

void PlanetTutorial01::dialogWillShow(Dialog* /*dialog*/, uint64_t /*tag*/) {}

void PlanetTutorial01::dialogDidClose(Dialog* /*dialog*/, uint64_t /*tag*/)
{
    sendNamedEvent(kEventShowTut02, EventValue(this));
}
