#pragma once

#include "planet/PlanetGraphics.h"
#include "ui/JImage.h"

#include <string>

// One layer picture of the planet: an image widget taking its picture from
// the image cache by name.
class PlanetImage : public JImage, public PlanetGraphics {
public:
    PlanetImage() = default;
    explicit PlanetImage(const std::string& name) : JImage(name) {}

    void show() override { setVisible(true); }
    void hide() override { setVisible(false); }
    // Same image name and frame, no parent.
    PlanetImage* clone(const std::string& name) const override;
    // Adds " screen=x,y,w,h": where the turned and scaled planet shows it.
    void describe(std::string& out) const override;
};
