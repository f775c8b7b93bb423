/*
 * Keeps four floats exactly as given: a negative width or height is not normalised.
 */
#pragma once

// An axis-aligned rectangle: top-left corner and size.
class ofRectangle {
public:
    ofRectangle(float px = 0.0f, float py = 0.0f, float w = 0.0f, float h = 0.0f)
        : x(px), y(py), width(w), height(h) {}

    void set(float px, float py, float w, float h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }

    // Compares exactly, without a tolerance; a NaN field makes a rectangle unequal even to itself.
    bool operator==(const ofRectangle& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const ofRectangle& other) const { return !(*this == other); }

    float x;
    float y;
    float width;
    float height;
};
