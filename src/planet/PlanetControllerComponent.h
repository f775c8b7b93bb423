#pragma once

class IPlanetControl;
class JTime;

// One kind of motion of the planet camera. A component reaches the planet
// widget and the other components only through the control it is attached to.
class PlanetControllerComponent {
public:
    virtual ~PlanetControllerComponent() = default;
    // Keeps the control (not owned).
    virtual void attach(IPlanetControl& control) = 0;
    virtual void update(const JTime& dt) = 0;
    // Whether motion is left.
    virtual bool isActive() const = 0;
};
