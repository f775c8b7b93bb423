#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>

class ProgressBarWidget;

// "SynergyWidget": the light as a mask ("_mask", a progress bar holding the
// unlit share) over a picture. It shows the higher of the previous and the
// latest light percentage until "pentagram_power_changed_d" starts easing it
// (2.6 % of the distance per frame) toward the latest one. It listens for its
// whole life.
class SynergyWidget : public Widget, public EventListener {
public:
    SynergyWidget();
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void update(JTime elapsed) override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    float getShownPercent() const { return shownPercent_; }
    int getStartPercent() const { return startPercent_; }
    int getTargetPercent() const { return targetPercent_; }
    bool isEasing() const { return easing_; }

private:
    WeakRef<ProgressBarWidget> mask_;
    int startPercent_ = 0;
    int targetPercent_ = 0;
    float shownPercent_ = 0.0f;
    bool easing_ = false;
};
