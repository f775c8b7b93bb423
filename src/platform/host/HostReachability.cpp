/*
 * Decides whether the network counts as Wi-Fi from a mode and, in Auto, from a cached scan of the
 * interfaces. The mode and the cached answer are atomics, so the query needs no mutex; the mutex
 * guards the observer map and its id counter. poll() and setMode() notice a change by exchanging
 * the stored value, then post a task to the main-thread queue that calls the observers.
 */
#include "platform/host/HostReachability.h"

#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"

#include <atomic>
#include <cstdlib>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <net/if.h>

namespace {

struct ReachabilityState {
    std::atomic<int> mode{static_cast<int>(HostReachability::Mode::Auto)};
    std::atomic<bool> interfacesUp{false};
    std::atomic<bool> interfacesRead{false};
    std::mutex mutex;  // guards the observers
    std::map<int, std::function<void()>> observers;
    int nextId = 1;

    ReachabilityState()
    {
        // parseMode leaves `initial` untouched for an unknown text, so Auto stands.
        HostReachability::Mode initial = HostReachability::Mode::Auto;
        if (const char* text = getenv("ZEMBLE_NETWORK"))
            HostReachability::parseMode(text, initial);
        mode = static_cast<int>(initial);
    }
};

// Never destroyed: the transfer worker may poll while the process exits.
ReachabilityState& reachabilityState()
{
    static ReachabilityState* state = new ReachabilityState();
    return *state;
}

bool reachabilityReadInterfaces()
{
    // A failed read counts as no interface up.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = HostReachability::interfacesReachable(list);
    freeifaddrs(list);
    return up;
}

void notifyReachabilityObservers()
{
    MainThreadQueue::instance().post([] {
        ReachabilityState& state = reachabilityState();
        // Works on a copy, because the mutex is not recursive: an observer that adds or removes
        // one while it was held would deadlock.
        std::map<int, std::function<void()>> observers;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            observers = state.observers;
        }
        for (auto& [id, observer] : observers) {
            // Asked again before each call, since an observer called earlier in this loop may have
            // removed this one.
            bool stillObserving;
            {
                std::lock_guard<std::mutex> lock(state.mutex);
                stillObserving = state.observers.count(id) != 0;
            }
            if (stillObserving)
                observer();
        }
    });
}

} // namespace

bool HostReachability::isReachableViaWiFi()
{
    ReachabilityState& state = reachabilityState();
    switch (static_cast<Mode>(state.mode.load())) {
    case Mode::Wifi:
        return true;
    case Mode::Cellular:
    case Mode::None:
        return false;
    case Mode::Auto:
        break;
    }
    // Before the first poll the caller's own thread reads the interfaces. The answer is stored
    // before the flag, so a thread that sees this flag set here finds a value.
    if (!state.interfacesRead.load()) {
        state.interfacesUp = reachabilityReadInterfaces();
        state.interfacesRead = true;
    }
    return state.interfacesUp.load();
}

HostReachability::Mode HostReachability::mode()
{
    return static_cast<Mode>(reachabilityState().mode.load());
}

void HostReachability::setMode(Mode mode)
{
    ReachabilityState& state = reachabilityState();
    // Setting the same mode again stays silent. A change is announced even when the answer is
    // equal, as from Cellular to None.
    if (state.mode.exchange(static_cast<int>(mode)) != static_cast<int>(mode))
        notifyReachabilityObservers();
}

// Matches the whole text, case included; on false `mode` keeps its value.
bool HostReachability::parseMode(const std::string& text, Mode& mode)
{
    static const std::pair<const char*, Mode> names[] = {
        {"auto", Mode::Auto}, {"wifi", Mode::Wifi}, {"cellular", Mode::Cellular}, {"none", Mode::None}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

int HostReachability::addObserver(std::function<void()> observer)
{
    ReachabilityState& state = reachabilityState();
    int id;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        id = state.nextId++;
        state.observers[id] = std::move(observer);
    }
    // Called after the lock is released, and for each added observer, not just the first.
    HttpTransfers::instance().startReachabilityPolling();
    return id;
}

void HostReachability::removeObserver(int id)
{
    ReachabilityState& state = reachabilityState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.observers.erase(id);
}

void HostReachability::poll()
{
    ReachabilityState& state = reachabilityState();
    if (static_cast<Mode>(state.mode.load()) != Mode::Auto)
        return;
    bool up = reachabilityReadInterfaces();
    // The first reading only sets the baseline: false to true then tells nobody, while a later
    // true to false does.
    bool wasRead = state.interfacesRead.exchange(true);
    if (state.interfacesUp.exchange(up) != up && wasRead)
        notifyReachabilityObservers();
}

bool HostReachability::interfacesReachable(const ifaddrs* list)
{
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if ((entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK))
            return true;
    }
    return false;
}
