#pragma once

#include <string>

// A layer picture of the planet as the planet widget and the appearance
// effects handle it.
class PlanetGraphics {
public:
    virtual ~PlanetGraphics() = default;
    virtual void prepare() {}
    virtual void release() {}
    virtual void show() = 0;
    virtual void hide() = 0;
    // A new picture of the same image under the name, not attached to any
    // parent; the caller owns it.
    virtual PlanetGraphics* clone(const std::string& name) const = 0;
};
