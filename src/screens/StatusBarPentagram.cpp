/*
 * Keeps the light display in step with GameFlow by two routes. Each frame, update polls the shown
 * percentage for the bar and the units text and then runs the countdown, while the power event
 * passes the real percentage to refreshButton for the button, the flashing and the countdown's
 * visibility. willAppear has to run first, since it finds the child widgets that the other methods
 * reach through weak references. The refresh methods skip a child that was not found.
 */
#include "screens/StatusBarPentagram.h"

#include "animation/AnimationController.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/ProgressBarWidget.h"

#include <cmath>
#include <fmt/format.h>

namespace {

const std::string kLightTypeKey = "initgame_params_light_type";
// Compared with the numeric reading of the same config key whose text names the button's state.
constexpr uint64_t kUnlimitedLightType = 3;

uint64_t configuredLightType()
{
    Config* config = ScreenServices::config();
    // Without a config the type is 1, matching the "1" that refreshButton falls back to for the
    // button state.
    return config != nullptr ? config->getUInt(kLightTypeKey) : 1;
}

} // namespace

// ---------------------------------------------------------------- StatusBarPentagram

void StatusBarPentagram::willAppear()
{
    subscribe(kPentagramPowerChanged);
    Widget::willAppear();
    GameFlow* flow = ScreenServices::gameFlow();
    shownPercent_ = flow != nullptr ? flow->getShownLightPercent() : 0.0;
    progressBar_.reset(findChildAs<ProgressBarWidget>("pentagram_progress", false));
    moreLabel_.reset(findChildAs<Label>("pentagram_more", false));
    statLabel_.reset(findChildAs<Label>("pentagram_stat", false));
    // Comes after the lookups, because setProgress does nothing until progressBar_ is set.
    setProgress(shownPercent_);
    refreshButton(flow != nullptr ? flow->getLightPercent() : 0);
    // The countdown is only drawn for positive seconds, so 0 differs from any of them and forces
    // the first text to be written.
    lastSeconds_ = 0;
}

void StatusBarPentagram::didDisappear()
{
    shownPercent_ = 0.0;
    lastSeconds_ = 0;
    Widget::didDisappear();
    unsubscribeAll();
}

void StatusBarPentagram::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (GameFlow* flow = ScreenServices::gameFlow()) {
        const double shown = flow->getShownLightPercent();
        // The exact comparison is enough: it only saves redrawing an unchanged value, and a change
        // of any size is drawn.
        if (shown != shownPercent_) {
            shownPercent_ = shown;
            setProgress(shown);
        }
    }
    updateTimer();
}

bool StatusBarPentagram::onEvent(const Event& event)
{
    if (event.name == kPentagramPowerChanged) {
        GameFlow* flow = ScreenServices::gameFlow();
        refreshButton(flow != nullptr ? flow->getLightPercent() : 0);
    }
    return false;
}

std::string StatusBarPentagram::unitsText(double percent, uint64_t maxPower, uint64_t increment)
{
    // Worked example: 50 % of 100 power with an increment of 20 is 2.5 units and gives "2/5"; 99.5
    // % is 4.975 units, whose fraction exceeds 0.95, so it becomes 5.975 and is cut to "5/5".
    const double fraction = percent * 0.01;
    const float power = static_cast<float>(fraction * static_cast<double>(maxPower));
    const float divisor = increment == 0 ? 1.0f : static_cast<float>(increment);
    float units = power / divisor;
    if (units - std::trunc(units) > 0.95f)
        units += 1.0f;
    // Zero or negative units are caught here, since converting a negative float to an unsigned
    // integer is undefined.
    const uint64_t count = units > 0.0f ? static_cast<uint64_t>(units) : 0;
    const uint64_t maximum = increment == 0 ? 0 : maxPower / increment;
    return std::to_string(count) + "/" + std::to_string(maximum);
}

void StatusBarPentagram::setProgress(double percent)
{
    ProgressBarWidget* bar = progressBar_.get();
    if (bar == nullptr)
        return;
    if (Label* stat = statLabel_.get()) {
        GameFlow* flow = ScreenServices::gameFlow();
        const uint64_t maxPower = flow != nullptr ? flow->getMaxLightPower() : 0;
        const uint64_t increment = flow != nullptr ? flow->getLightIncrement() : 0;
        stat->setText(false, unitsText(percent, maxPower, increment));
    }
    // The bar takes a fraction, so 40 % is set as 0.4.
    bar->setValue(percent * 0.01);
}

void StatusBarPentagram::refreshButton(int percent)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (JButton* button = findChildAs<JButton>("pentagram_btn", true)) {
        const std::string before = button->getState();
        Config* config = ScreenServices::config();
        button->setState(config != nullptr ? config->getString(kLightTypeKey) : std::string("1"));
        if (Label* infinity = findChildAs<Label>("label_infinity", true))
            infinity->setVisible(configuredLightType() == kUnlimitedLightType);
        // A change of light type redraws the bar and units at once instead of waiting for update
        // to see a new percentage.
        if (button->getState() != before)
            setProgress(flow != nullptr ? flow->getShownLightPercent() : 0.0);
    }
    AnimationController* flashOn = findChildAs<AnimationController>("flash_on", true);
    AnimationController* flashOff = findChildAs<AnimationController>("flash_off", true);
    if (flashOn == nullptr || flashOff == nullptr)
        return;
    flashOn->setResetOnDisappear(false);
    flashOff->setResetOnDisappear(false);
    // The isPlaying tests make this a switch between two states: repeated events on the same side
    // of 5 % neither restart "flash_on" nor replay "flash_off".
    if (percent > 5) {
        if (flashOn->isPlaying()) {
            flashOn->stop(true);
            flashOff->play(false);
        }
    } else if (!flashOn->isPlaying()) {
        flashOn->play(false);
        flashOff->stop(true);
    }
    if (Label* more = moreLabel_.get()) {
        const double maxPower = flow != nullptr ? static_cast<double>(flow->getMaxLightPower()) : 0.0;
        more->setVisible(static_cast<float>(percent) < maxPower);
    }
}

void StatusBarPentagram::updateTimer()
{
    Label* more = moreLabel_.get();
    if (more == nullptr)
        return;
    Label* stat = statLabel_.get();
    if (configuredLightType() == kUnlimitedLightType) {
        more->setVisible(false);
        if (stat != nullptr)
            stat->setVisible(false);
        return;
    }
    if (stat != nullptr)
        stat->setVisible(true);
    // Once hidden, the countdown stays hidden here; only refreshButton can show it again, so
    // reaching zero ends it until the next power event or appearance.
    if (!more->isVisible())
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    const int64_t seconds = flow != nullptr ? flow->getSecondsToNextLight() : 0;
    if (seconds <= 0) {
        more->setVisible(false);
        return;
    }
    if (seconds != lastSeconds_) {
        lastSeconds_ = seconds;
        more->setText(false, formatText(ScreenServices::text("MORE_LIGHT"),
                                        formatTimeSpan(static_cast<long>(seconds), 0, 0)));
    }
}

void StatusBarPentagram::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" shown={:g}", shownPercent_);
}
