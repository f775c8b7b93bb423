#pragma once

// SIGTERM and SIGINT end the program within two seconds. The first one asks
// the host loop to quit in its orderly way (the same path as closing the
// window: the application resigns and saves); a watchdog thread ends the
// process when it is still there after the grace time (a main thread that
// hangs, a set-up that the quit has to wait for, a transfer that does not end,
// a slow exit). A second signal ends it at once. The setting
// ZEMBLE_ORIN_QUIT_GRACE_MS (whole milliseconds, 1 to 3600000) sets another
// grace time: tests that check what the orderly quit writes give it room on a
// busy machine.
class HostSignals {
public:
    static constexpr int kGraceMs = 1200;
    static constexpr int kMaxGraceMs = 3600000;

    // The grace time a setting's text gives; `kGraceMs` for none, and for a
    // text that is no whole number within the bounds (logged once).
    static int graceMs(const char* setting);

    // Installs the handlers and starts the watchdog; once per process, before
    // SDL starts (SDL is told to leave the two signals alone).
    static void install();
    // The exit code the program ends with: an end forced after it is known
    // keeps it (without it, 128 + the signal's number).
    static void finishing(int exitCode);
};
