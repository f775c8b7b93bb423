#pragma once

#include "types/ofRectangle.h"

#include <cstdint>
#include <map>
#include <string>

class ofxXmlSettings;

// One named picture of a grid sheet.
struct FigureLayer {
    ofRectangle rect;     // in sheet pixels: column × cell width, row × cell height, one cell
    std::string addition; // a second image of the layer; empty when none
};

// Sheet image path (as written) → layer name → layer.
using FigureDescription = std::map<std::string, std::map<std::string, FigureLayer>>;
// Layer name → background colour 0xAARRGGBB.
using FigureColours = std::map<std::string, uint32_t>;

// Reads the "Background" section at the top level of `xml`: the cell size from
// its first "Size" and every "Layer" in order. Without a "Background" or a
// "Size" the description is empty. Layer colours ("bgcolor", hexadecimal) go to
// `colours` when one is given. The document's current element is the top level
// before and after.
FigureDescription readFigureDescription(ofxXmlSettings& xml, FigureColours* colours = nullptr);
