/*
 * Runs the chest offer's timing from the button's own update. Each frame checkAvailable() compares
 * the clock with two times kept in the configuration, the last showing and the start of the
 * current window, and may move them on. update() turns a change of the answer into visibility and
 * events and writes the countdown; a press records a showing, which closes the window.
 */
#include "bonus/ChestButton.h"

#include "bonus/BonusChecker.h"
#include "bonus/MessageBoxChest.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <cstdint>
#include <memory>

namespace {

const std::string kChestShow = "chest_show";
const std::string kChestHide = "chest_hide";

// a - b, held at the ends of the range (configuration values may be anything).
int64_t minus(int64_t a, int64_t b)
{
    int64_t result = 0;
    // Subtracting a negative number can only overflow upwards and a positive one only downwards:
    // minus(INT64_MAX, -1) gives INT64_MAX.
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return result;
}

} // namespace

ChestButton::ChestButton() = default;

void ChestButton::willAppear()
{
    JButton::willAppear();
    // Starting hidden and disabled makes the first available frame count as a change, so update()
    // shows the button and sends the event.
    setVisible(false);
    setEnabled(false);
    setDelegate(this);
}

bool ChestButton::checkAvailable()
{
    Config* config = ScreenServices::config();
    if (config == nullptr || !config->getBool(cfgkey::chest_enable))
        return false;
    const int64_t now = ScreenServices::currentTime();
    const int64_t lastShown = config->getInt(cfgkey::chest_last_time_shown);
    const int64_t interval = config->getInt(cfgkey::chest_shown_time_interval);
    const int64_t started = config->getInt(cfgkey::chest_last_timer_started);
    if (minus(now, lastShown) < interval)
        return false;
    // A start not later than the last showing belongs to a finished window, and one older than the
    // interval is stale. With interval 86400, duration 600 and both times 0, a window opens at
    // 90000, closes at 90600, and the next can open at 177000.
    if (started <= lastShown || minus(now, started) > interval) {
        config->setInt(cfgkey::chest_last_timer_started, now);
    } else if (minus(now, started) >= config->getInt(cfgkey::chest_timer_duration)) {
        config->setInt(cfgkey::chest_last_time_shown, now);
        // Equal times make the start count as finished, so a new window opens once the interval
        // has passed.
        config->setInt(cfgkey::chest_last_timer_started, now);
        return false;
    }
    Device* device = Device::instance();
    // Asked after the window is handled, so its time runs on even while no video is ready.
    return device != nullptr && device->hasVideoAvail();
}

void ChestButton::update(JTime elapsed)
{
    JButton::update(elapsed);
    const bool available = checkAvailable();
    // isEnabled() still holds the last frame's answer, so this must come before setEnabled()
    // below.
    if (available != isEnabled()) {
        if (available) {
            setVisible(true);
            sendNamedEvent(kChestShow, EventValue(this));
        } else {
            sendNamedEvent(kChestHide, EventValue(this));
        }
    }
    setEnabled(available);
    if (!available)
        return;
    if (Label* timer = findChildAs<Label>("timer_text", true)) {
        Config* config = ScreenServices::config();
        // With a duration of 600, 150 seconds after the start, 450 are left.
        const int64_t left = minus(config->getInt(cfgkey::chest_timer_duration),
                                   minus(ScreenServices::currentTime(), config->getInt(cfgkey::chest_last_timer_started)));
        timer->setText(false, formatTimeSpan(static_cast<long>(left), 0, kTimeSpanFull));
    }
}

void ChestButton::notifyDelegate()
{
    buttonClicked(this);
}

void ChestButton::buttonClicked(JButton*)
{
    BonusChecker* checker = BonusChecker::instance();
    ScreenServices* services = ScreenServices::instance();
    if (checker != nullptr && services != nullptr) {
        // The checker takes ownership of the box; the pointer it returns is only borrowed.
        auto* box = static_cast<MessageBoxChest*>(checker->keepBox(std::make_unique<MessageBoxChest>()));
        services->fillMessageBox(box, box, 0, "", "", "");
    }
    if (Config* config = ScreenServices::config())
        config->setInt(cfgkey::chest_last_time_shown, ScreenServices::currentTime());
}
