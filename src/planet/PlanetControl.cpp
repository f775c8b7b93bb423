/*
 * Drives one planet widget through three motion components, which reach that widget back through
 * this control. A widget has to be set before motion can act on it, and each update advances
 * mover, scaler and rotation by the same time.
 */
#include "planet/PlanetControl.h"

#include "core/Geometry.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"

ofRectangle PlanetControl::getViewport() const
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    return ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getDesignWidth()),
                       static_cast<float>(scaler.getDesignHeight()));
}

void PlanetControl::setWidget(Widget* widget)
{
    // Stored before the attach calls, since a component being attached can ask this control for
    // its widget.
    widget_ = widget;
    mover_.attach(*this);
    scaler_.attach(*this);
    rotate_.attach(*this);
}

void PlanetControl::update(const JTime& dt)
{
    mover_.update(dt);
    scaler_.update(dt);
    rotate_.update(dt);
}

ofPoint PlanetControl::getPlanetOffset() const
{
    if (widget_ == nullptr)
        return ofPoint();
    const ofPoint centre = mover_.getCentre();
    const Widget* parent = widget_->getParent();
    const ofRectangle bounds = parent != nullptr ? parent->getBounds() : ofRectangle();
    // With parent bounds from x 0 to 1000 and the mover's centre at 600, x comes out as 100.
    return ofPoint(centre.x - (bounds.x + bounds.width / 2.0f), centre.y - (bounds.y + bounds.height / 2.0f), 0.0f);
}

float PlanetControl::getPlanetOffsetLength() const
{
    return pointLength(getPlanetOffset());
}
