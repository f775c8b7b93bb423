#pragma once

// The application the window runner drives: set up once, then updated and drawn
// every frame, and told when the program exits.
class ofBaseApp {
public:
    virtual ~ofBaseApp() = default;
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
};
