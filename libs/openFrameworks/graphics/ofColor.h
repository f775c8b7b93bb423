#pragma once

// A colour: four floats, 0..255 for colours and 0..1 for tint factors.
class ofColor {
public:
    ofColor(float red = 0.0f, float green = 0.0f, float blue = 0.0f, float alpha = 0.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    virtual ~ofColor() = default;
    ofColor(const ofColor&) = default;
    ofColor& operator=(const ofColor&) = default;

    float r;
    float g;
    float b;
    float a;
};
