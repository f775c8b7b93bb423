/*
 * Shows the time left of the starter kit's offer and stops when the window has passed or the kit
 * is bought. Appearing decides whether the countdown runs; each update then rewrites the label
 * until the countdown ends.
 */
#include "bonus/StarterKitTimer.h"

#include "core/Config.h"
#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

void StarterKitTimer::willAppear()
{
    Widget::willAppear();
    timeLabel_ = findChildAs<Label>("time", true);
    running_ = false;
    if (timeLabel_ != nullptr)
        timeLabel_->setVisible(false);
    refreshRunning();
}

void StarterKitTimer::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (running_)
        updateTime();
}

void StarterKitTimer::refreshRunning()
{
    Config* config = ScreenServices::config();
    const int64_t now = HostClock::wallSeconds();
    // The last second counts: with a first run at 1000 and a timeout of 600 it runs at 1600 but
    // not at 1601. A purchase is not looked at here; the first update stops the countdown for it.
    running_ = config != nullptr &&
               now - config->getInt("notify_first_run_time") <= config->getInt("social_net_starter_kit_timeout");
    if (timeLabel_ != nullptr)
        timeLabel_->setVisible(running_);
}

void StarterKitTimer::updateTime()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const int64_t timeout = config->getInt("social_net_starter_kit_timeout");
    const int64_t firstRun = config->getInt("notify_first_run_time");
    const int64_t now = HostClock::wallSeconds();
    // The values are read anew on each update, so a purchase or a changed timeout takes effect at
    // once.
    if (config->getBool("social_net_starter_kit_bought") || now - firstRun > timeout) {
        running_ = false;
        if (timeLabel_ != nullptr)
            timeLabel_->setVisible(false);
        return;
    }
    // For a first run at 1000, a timeout of 600 and a clock of 1200, 400 seconds are shown.
    if (timeLabel_ != nullptr)
        timeLabel_->setText(false, formatTimeSpan(static_cast<long>(firstRun + timeout - now),
                                                  timeLabel_->getTextColor(), 0));
}
