#pragma once

#include "planet/IPlanetControl.h"
#include "planet/PlanetMover.h"
#include "planet/PlanetRotate.h"
#include "planet/PlanetScaler.h"
#include "types/ofPoint.h"

class JTime;

// The planet screen's camera: moves, zooms and turns the planet widget itself
// inside the screen. Setting a widget recentres it and resets its turn; the
// zoom level stays.
class PlanetControl : public IPlanetControl {
public:
    PlanetControl() = default;

    PlanetMover* getMover() override { return &mover_; }
    PlanetScaler* getScaler() override { return &scaler_; }
    PlanetRotate* getRotate() override { return &rotate_; }
    Widget* getWidget() const override { return widget_; }
    ofRectangle getViewport() const override;

    // Keeps the widget (not owned) and attaches mover, scaler and rotation.
    void setWidget(Widget* widget);
    bool isBusy() const { return mover_.isActive() || scaler_.isActive() || rotate_.isActive(); }
    void update(const JTime& dt);
    float getZoomLevel() const { return scaler_.getLevel(); }
    // The planet's centre from the centre of its parent's bounds.
    ofPoint getPlanetOffset() const;
    float getPlanetOffsetLength() const;

private:
    Widget* widget_ = nullptr;
    PlanetMover mover_;
    PlanetScaler scaler_;
    PlanetRotate rotate_;
};
