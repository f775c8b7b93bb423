#pragma once

// A point or vector in design space; z stays 0 for 2-D uses.
class ofPoint {
public:
    ofPoint(float px = 0.0f, float py = 0.0f, float pz = 0.0f) : x(px), y(py), z(pz) {}

    void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    bool operator==(const ofPoint& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const ofPoint& other) const { return !(*this == other); }

    float x;
    float y;
    float z;
};
