#pragma once

// Full-screen post-processing around the screen's drawing; created disabled,
// so begin and end do nothing.
class PostProcess {
public:
    static PostProcess& instance();
    void begin() {}
    void end() {}
};
