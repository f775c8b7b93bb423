#pragma once

#include <functional>
#include <string>

struct ifaddrs;

// Whether the internet counts as reached through Wi-Fi. The mode comes from
// ZEMBLE_NETWORK: "wifi", "cellular", "none" or "auto" (the default, also for
// an unknown value). In "auto" any non-loopback interface that is up counts as
// Wi-Fi; the interfaces are read once a second on the transfer worker while
// something observes changes. A change reaches the observers on the main thread.
class HostReachability {
public:
    enum class Mode { Auto, Wifi, Cellular, None };

    // Any thread.
    static bool isReachableViaWiFi();
    static Mode mode();
    // Host hook for tests and tools: switches the mode at run time and tells
    // the observers on the main thread when the answer may have changed.
    static void setMode(Mode mode);
    static bool parseMode(const std::string& text, Mode& mode);

    // Observers are called on the main thread after a change. Adding the first
    // observer starts the interface polling. Returns an id for removeObserver.
    static int addObserver(std::function<void()> observer);
    static void removeObserver(int id);

    // Transfer worker: reads the interfaces (in "auto" mode) and posts a change.
    static void poll();
    // True when the list holds a non-loopback interface that is up.
    static bool interfacesReachable(const ifaddrs* list);
};
