/*
 * Owns message boxes until they have hidden and frees them from a timer, not from the hide event.
 * An event marks the box it came from and schedules the timer, which then erases the marked boxes.
 */
#include "bonus/OfferBoxKeeper.h"

#include "core/Event.h"
#include "core/SchedulerTime.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"

#include <algorithm>

namespace {

SchedulerTime* keeperScheduler()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getScheduler() : nullptr;
}

} // namespace

OfferBoxKeeper::OfferBoxKeeper()
{
    subscribe(kEventDialogHide);
}

OfferBoxKeeper::~OfferBoxKeeper()
{
    // A timer still pending would otherwise call a destroyed listener.
    if (SchedulerTime* timers = keeperScheduler())
        timers->cancel(this);
}

JMessageBox* OfferBoxKeeper::keep(std::unique_ptr<JMessageBox> box)
{
    JMessageBox* kept = box.get();
    boxes_.push_back(Kept{std::move(box), false});
    return kept;
}

bool OfferBoxKeeper::onEvent(const Event& event)
{
    Dialog* dialog = event.sender.object<Dialog>();
    for (Kept& kept : boxes_) {
        if (dialog != nullptr && kept.box.get() == dialog) {
            // Only marked here: erasing now would destroy the dialog that sent the event and break
            // the loop over `boxes_`.
            kept.closed = true;
            if (SchedulerTime* timers = keeperScheduler())
                timers->schedule(this, 1, 0.0f);
        }
    }
    return false;
}

void OfferBoxKeeper::onTimer(const JTime&)
{
    std::erase_if(boxes_, [](const Kept& kept) { return kept.closed; });
}
