/*
 * Runs the light number down on a label. start() works out the first value and shows it, update()
 * takes the time since the start, not a step, and turns it into a value, and show() does the
 * formatting and colouring. The label is held weakly, so once it is gone update() and show() do
 * nothing.
 */
#include "screens/PowerCounter.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/TextFormat.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

const uint32_t kDefaultAlarmColor = 0xFFFF0000u;
const uint32_t kDefaultBaseColor = 0xFFFFFFFFu;

bool lightTypeHidesPower()
{
    Config* config = ScreenServices::config();
    return config != nullptr && config->getUInt("initgame_params_light_type") == 3;
}

} // namespace

void PowerCounter::start(Label* label, int cost, JTime duration)
{
    if (label == nullptr)
        return;
    // show() overwrites the text, so the pattern is kept in a property for the next start().
    if (label->getString("format").empty())
        label->set("format", label->getText());
    format_ = label->getString("format");
    cost_ = cost;
    duration_ = duration;
    GameFlow* flow = ScreenServices::gameFlow();
    int power = flow != nullptr ? static_cast<int>(flow->getLightPower()) : 0;
    shown_ = 255;
    // The flow's light is taken as already reduced: light 7 and cost 3 count from 10 down to 7.
    start_ = power + cost;
    label_ = label;
    show(start_);
}

void PowerCounter::show(int value)
{
    Label* label = label_.get();
    if (label == nullptr || format_.empty())
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    int increment = flow != nullptr ? static_cast<int>(flow->getLightIncrement()) : 1;
    if (increment == 0)
        increment = 1;
    std::string text = formatText(ScreenServices::text(format_), std::to_string(value / increment));
    // Saved once, before the alarm colour can replace it.
    if (!label->getBool("init")) {
        label->set("baseColor", fmt::format("{:08X}", label->getTextColor()));
        label->set("init", "1");
    }
    label->setText(false, text);
    label->update(JTime());
    int alarm = label->getInt("alarm", 5);
    uint32_t color = value <= alarm ? label->getUInt("alarmColor", kDefaultAlarmColor)
                                    : label->getUInt("baseColor", kDefaultBaseColor);
    label->setColor(color);
    label->setVisible(!lightTypeHidesPower());
}

void PowerCounter::update(JTime clock)
{
    if (label_.get() == nullptr)
        return;
    double third = duration_.milliseconds() / 3.0;
    if (clock.milliseconds() < 2.0 * third)
        return;
    // With a duration of 3000 ms nothing changes before 2000; at 2500 x is 0.5, and 10 - 3 * 0.5
    // is cut to 8. A zero duration jumps to the end.
    double x = third > 0.0 ? std::min((clock.milliseconds() - 2.0 * third) / third, 1.0) : 1.0;
    int value = static_cast<int>(static_cast<double>(start_) - static_cast<double>(cost_) * x);
    if (static_cast<unsigned>(value) == shown_)
        return;
    shown_ = static_cast<unsigned>(value);
    show(value);
    int shown = value;
    sendNamedEvent("pentagram_power_changed_d", EventValue(), EventValue(shown));
}
