/*
 * Delays a drop in light on screen: one event records the new percentage, and a second one starts
 * the easing that update carries out frame by frame.
 */
#include "screens/SynergyWidget.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/ProgressBarWidget.h"

#include <fmt/format.h>

#include <string>

SynergyWidget::SynergyWidget()
{
    // Subscribed here and not in willAppear, so that changes made while the widget is hidden still
    // reach startPercent_ and targetPercent_.
    subscribe(kPentagramPowerChanged);
    subscribe(kPentagramPowerChangedD);
}

void SynergyWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    GameFlow* flow = ScreenServices::gameFlow();
    const int percent = flow != nullptr ? flow->getLightPercent() : 0;
    startPercent_ = percent;
    targetPercent_ = percent;
    shownPercent_ = static_cast<float>(percent);
}

void SynergyWidget::willAppear()
{
    Widget::willAppear();
    ProgressBarWidget* mask = findChildAs<ProgressBarWidget>("_mask", false);
    mask_.reset(mask);
    // The mask holds the unlit share: a start of 30 % sets it to 0.7.
    if (mask != nullptr)
        mask->setValue(1.0 - startPercent_ * 0.01);
    shownPercent_ = static_cast<float>(startPercent_);
}

void SynergyWidget::willDisappear()
{
    // Settles on the latest value, so the next appearance does not replay a drop already shown.
    startPercent_ = targetPercent_;
    easing_ = false;
    Widget::willDisappear();
}

void SynergyWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (!easing_)
        return;
    // Going from 80 to 50, the first frame moves 30 × 0.026 = 0.78, to 79.22. The steps shrink
    // with the distance, and easing_ stays set until the widget disappears.
    shownPercent_ = shownPercent_ - (shownPercent_ - static_cast<float>(targetPercent_)) * 0.026f;
    if (ProgressBarWidget* mask = mask_.get())
        mask->setValue(1.0 - shownPercent_ * 0.01);
}

bool SynergyWidget::onEvent(const Event& event)
{
    if (event.name == kPentagramPowerChanged) {
        GameFlow* flow = ScreenServices::gameFlow();
        startPercent_ = targetPercent_;
        targetPercent_ = flow != nullptr ? flow->getLightPercent() : 0;
        // A rise needs no easing: 40 to 60 starts at 60, while 60 to 40 keeps 60 as the start and
        // 40 as the target.
        if (targetPercent_ > startPercent_)
            startPercent_ = targetPercent_;
    } else if (event.name == kPentagramPowerChangedD && event.data.kind() == EventValue::Kind::Integer) {
        easing_ = true;
    }
    return false;
}

void SynergyWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" shown={:g}", shownPercent_);
}
