#pragma once

#include <string>

class PlanetElement;

// One available element of the package a mission target is searched in: how
// many reaction passes it needs from the opened elements.
struct TargetNode {
    // 0 for opened elements.
    int depth = 0;
    bool reached = false;
    // The element's planet element; null when it is not on the planet.
    PlanetElement* element = nullptr;
    // The name as the package spells it.
    std::string name;
};
