#pragma once

#include "core/JTime.h"
#include "ui/AnimatedImage.h"

#include <string>

class TiXmlElement;

// An animated image ("PeriodicAnimation") that plays its frames after a
// random pause, and again after each new pause. "period" is "CENTRE,SPREAD"
// seconds (one number gives both); the pause is drawn between centre − spread
// and centre + spread. With "period" a run plays the frames once and holds
// the last one through the next pause.
class PeriodicAnimatedImage : public AnimatedImage {
public:
    PeriodicAnimatedImage();
    explicit PeriodicAnimatedImage(const std::string& name);
    ~PeriodicAnimatedImage() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // The first frame, a new pause, not playing.
    void willAppear() override;
    void update(JTime dt) override;

    float getPeriodCentre() const { return periodCentre_; }
    float getPeriodSpread() const { return periodSpread_; }
    // Time left until the next run; below 0 during and after a run.
    JTime getWait() const { return wait_; }

private:
    JTime drawWait() const;

    float periodCentre_ = 1.0f;
    float periodSpread_ = 1.0f;
    JTime wait_;
};
