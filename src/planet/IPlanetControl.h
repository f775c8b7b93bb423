#pragma once

#include "types/ofRectangle.h"

class PlanetMover;
class PlanetRotate;
class PlanetScaler;
class Widget;

// The planet camera as the planet model, widget, screen and effects see it:
// three motion components over the planet widget, and the viewport they keep
// it in.
class IPlanetControl {
public:
    virtual PlanetMover* getMover() = 0;
    virtual PlanetScaler* getScaler() = 0;
    virtual PlanetRotate* getRotate() = 0;
    // The controlled planet widget; null until one is set.
    virtual Widget* getWidget() const = 0;
    // (0, 0, design width, design height) of the screen scaler, read at each call.
    virtual ofRectangle getViewport() const = 0;
    virtual ~IPlanetControl() = default;
};
