#pragma once

// One touch as the kit reports it; positions in window pixels.
struct ofTouchEventArgs {
    int id = 0;
    int time = 0;
    float x = 0.0f;
    float y = 0.0f;
    int numTouches = 0;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
    float minoraxis = 0.0f;
    float majoraxis = 0.0f;
    float pressure = 0.0f;
    float xspeed = 0.0f;
    float yspeed = 0.0f;
    float xaccel = 0.0f;
    float yaccel = 0.0f;
};
