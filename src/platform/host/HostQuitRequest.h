#pragma once

// The program's own request to end: set by the device when the player confirms
// the exit box and by SIGTERM and SIGINT, read by the host loop, which then
// quits in its orderly way (the same path as closing the window).
class HostQuitRequest {
public:
    static void request();
    static bool pending();
    static void clear();
};
