#pragma once

#include <string>

// How the desktop program runs, from its command line.
struct HostOptions {
    std::string bundle;
    std::string documents;
    bool headless = false;
    long frames = -1;           // steps to run; -1 until the window closes
    double fixedStep = 0.0;     // > 0: the virtual clock advances this much a step
    std::string script;
    std::string trace;
    std::string screenshot;
    std::string overlay;        // a layout file shown over the screen once set-up has finished
    std::string launchPush;     // the push payload (JSON text) the program is launched with
    bool seedGiven = false;     // seed the C library's generator with `seed`, else from the time
    unsigned seed = 0;
    bool fullFramesForShotsOnly = false; // headless: frames nobody takes a screenshot of go into one pixel
};
