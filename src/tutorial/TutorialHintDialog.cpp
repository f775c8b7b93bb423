/*
 * Answers the opening of the hint dialog with a single message box. The event only arms the box,
 * the following evaluation shows it, and its closing marks the step done and saves the game. The
 * stage is kept apart from the state number and is not saved by this class, so a newly created
 * step starts out waiting.
 */
#include "tutorial/TutorialHintDialog.h"

#include "core/Device.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "screens/ScreenServices.h"
#include "shop/CommodityHint.h"

namespace tutorial_hint_dialog_detail {

constexpr int kGameTypePaid = 4;

// A hint good that is empty and recharging.
bool isEmptyAndRecharging(const char* name)
{
    auto* hint = dynamic_cast<CommodityHint*>(ScreenServices::commodity(name));
    // A commodity that is absent or of another type counts as not empty, so it cannot arm the box.
    return hint != nullptr && hint->isRecharging() && hint->getAmount() == 0;
}

} // namespace tutorial_hint_dialog_detail

TutorialHintDialog::TutorialHintDialog()
{
    subscribe(kEventOpenHintDialog);
}

bool TutorialHintDialog::onEvent(const Event& event)
{
    // The box is shown once: a stage past waiting is never armed again.
    if (getState() != kDone && dialogStage_ == kWaiting && event.name == kEventOpenHintDialog &&
        (tutorial_hint_dialog_detail::isEmptyAndRecharging("hint1") || tutorial_hint_dialog_detail::isEmptyAndRecharging("hint2") || tutorial_hint_dialog_detail::isEmptyAndRecharging("hint3")))
        dialogStage_ = kMessageDue;
    // The base call unsettles the step, so the next check reaches step, where an armed box is
    // shown.
    return TutorialCondition::onEvent(event);
}

void TutorialHintDialog::step()
{
    if (dialogStage_ != kMessageDue)
        return;
    Device* device = Device::instance();
    const bool paid = device != nullptr && device->getGameType() == tutorial_hint_dialog_detail::kGameTypePaid;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBoxNoParent(this, 0,
                                         paid ? "MESSAGEBOX_TUTORIAL_HINT_DIALOG_PAID"
                                              : "MESSAGEBOX_TUTORIAL_HINT_DIALOG_F2P",
                                         "MESSAGEBOX_CONTINUE", std::string());
    // Moved on at once, so that checks made while the box is open return at the first test above
    // and do not open another.
    dialogStage_ = kMessageShown;
}

void TutorialHintDialog::skip()
{
    dialogStage_ = kMessageShown;
}

void TutorialHintDialog::dialogDidClose(Dialog* /*dialog*/, uint64_t /*tag*/)
{
    setSettled(true);
    setState(kDone);
    saveGame();
}
