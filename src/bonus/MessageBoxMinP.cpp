/*
 * Runs a two-stage offer box in which the stage flag decides whether a dismissal has any effect.
 * Appearing starts a repeating tick and fills the widgets; the first press of the close button
 * flips the stage and runs the same appearing code again to redraw. The tick, the buttons and
 * other callers all go through dismiss(), which does nothing until the second stage. A purchase is
 * only noted on the click and carried out when the box has disappeared.
 */
#include "bonus/MessageBoxMinP.h"

#include "bonus/AutoOffers.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Json.h"
#include "core/SchedulerTime.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <fmt/format.h>

namespace {

SchedulerTime* minpScheduler()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getScheduler() : nullptr;
}

void showPart(Widget& box, const char* name, bool visible)
{
    if (Widget* widget = box.findChild(name, true))
        widget->setVisible(visible);
}

void setMinpLabel(Widget& box, const char* name, bool textIsId, const std::string& text)
{
    if (auto* label = box.findChildAs<Label>(name, true))
        label->setText(textIsId, text);
}

} // namespace

MessageBoxMinP::MessageBoxMinP(const std::string& layoutFile, std::string askedKey, std::string offeredKey)
    : JMessageBox(layoutFile), offeredKey_(std::move(offeredKey)), askedKey_(std::move(askedKey))
{
}

MessageBoxMinP::~MessageBoxMinP()
{
    // The scheduler holds the box by a plain pointer.
    cancelTimer();
}

void MessageBoxMinP::cancelTimer()
{
    if (SchedulerTime* timers = minpScheduler())
        timers->cancel(this);
}

// A missing config, product or pack adds nothing, so the text falls back to "0". With 500 mana in
// the "what" pack and 100 in the "bonus" pack, the result is "600" with the bonus and "500"
// without it.
std::string MessageBoxMinP::getManaText(const std::string& key, bool withBonus)
{
    Config* config = ScreenServices::config();
    Json product(config != nullptr ? config->getString(key) : std::string());
    int64_t amount = 0;
    if (std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(product.get("what").asString()))
        amount = pack->getAmount("mana");
    if (withBonus)
        if (std::shared_ptr<BonusPack> bonus = ScreenServices::bonusPack(product.get("bonus").asString()))
            amount += bonus->getAmount("mana");
    return fmt::format("{}", amount);
}

void MessageBoxMinP::willAppear()
{
    // Also runs a second time on the same box when the first stage is declined, so every step here
    // must bear repeating.
    JMessageBox::willAppear();
    if (SchedulerTime* timers = minpScheduler())
        timers->schedule(this, -1, kTickSeconds);
    setButtonDelegate(this, true);
    showPart(*this, "redtape", secondStage_);
    showPart(*this, "content_red", secondStage_);
    showPart(*this, "bluetape", !secondStage_);
    showPart(*this, "content_blue", !secondStage_);
    setMinpLabel(*this, "text_close_button", true, secondStage_ ? "MESSAGEBOX_NO2_SUPER_OFFER" : "MESSAGEBOX_NO_SUPER_OFFER");
    setMinpLabel(*this, "text_name", true, secondStage_ ? "MESSAGEBOX_MINP_NAME_2" : "MESSAGEBOX_MINP_NAME_1");
    // The mana comparison belongs to the first stage alone; the second changes only the panels,
    // the name and the close text.
    if (!secondStage_) {
        const std::string newMana = getManaText(offeredKey_, true);
        setMinpLabel(*this, "mana_new", false, newMana);
        ScreenServices* services = ScreenServices::instance();
        const std::string format =
            services != nullptr ? services->localize("MESSAGEBOX_MINP_INFO_1") : std::string("MESSAGEBOX_MINP_INFO_1");
        setMinpLabel(*this, "text_info", false, formatText(format, newMana));
        setMinpLabel(*this, "mana_old", false, getManaText(askedKey_, false));
    }
    timeLabel_ = findChildAs<Label>("time", true);
    // Ticking once by hand fills the countdown now instead of after the first 0.1 seconds. The
    // label must be looked up before this, or the call returns at once.
    onTimer(JTime());
}

void MessageBoxMinP::onTimer(const JTime&)
{
    if (timeLabel_ == nullptr)
        return;
    // The time left is worked out afresh from the wall clock on each tick, so late or missed ticks
    // do not make the countdown drift.
    const int64_t left = AutoOffers::instance()->getOfferEndTime(offeredKey_) - HostClock::wallSeconds();
    if (left <= 0)
        onButtonClicked(nullptr);
    // Past the end the first stage stays open and shows 0.
    timeLabel_->setText(false, formatTimeSpan(static_cast<long>(left > 0 ? left : 0), timeLabel_->getColor(), 0));
}

void MessageBoxMinP::onButtonClicked(JButton* button)
{
    JMessageBox::onButtonClicked(button);
    // A null button is how onTimer() reports that the offer has run out; in the first stage the
    // dismissal is then ignored.
    if (button == nullptr) {
        dismiss();
        return;
    }
    const std::string& name = button->getName();
    if (name == "area_update_button")
        return;
    if (name == "ok_button") {
        // The stage is moved on first because dismiss() refuses to close a first-stage box, and a
        // purchase may be made from either stage.
        secondStage_ = true;
        buyRequested_ = true;
        dismiss();
        return;
    }
    if (name == "close_button" && !secondStage_) {
        secondStage_ = true;
        willAppear();
        return;
    }
    dismiss();
}

void MessageBoxMinP::dismiss()
{
    if (!secondStage_)
        return;
    JMessageBox::dismiss();
    cancelTimer();
}

void MessageBoxMinP::didDisappear()
{
    JMessageBox::didDisappear();
    if (!buyRequested_)
        return;
    // Cleared before the command runs, so another disappearance cannot buy the product twice.
    buyRequested_ = false;
    if (ScreenServices* services = ScreenServices::instance())
        services->runProgramCommand("buy_energy", {offeredKey_});
}
