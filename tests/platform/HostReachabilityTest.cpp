/*
 * Checks how the host decides whether the network counts as reachable, first from interface lists
 * built by hand, then through the modes that force an answer. The second test changes the mode
 * shared by the whole process, pumps the main thread so that queued observer calls can run, and
 * puts the earlier mode back at the end.
 */
#include "platform/host/HostReachability.h"
#include "platform/host/MainThreadQueue.h"
#include "support/MainThreadPump.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

TEST(HostReachability, UpNonLoopbackInterfacesCountAsWifi)
{
    ifaddrs loopback{};
    loopback.ifa_name = const_cast<char*>("lo");
    loopback.ifa_flags = IFF_UP | IFF_LOOPBACK;
    ifaddrs ethernet{};
    ethernet.ifa_name = const_cast<char*>("eth0");
    // With no IFF_UP here, the one interface that is up is the loopback, so the list answers no
    // until the flag is set below.
    ethernet.ifa_flags = 0;
    loopback.ifa_next = &ethernet;
    EXPECT_FALSE(HostReachability::interfacesReachable(nullptr));
    EXPECT_FALSE(HostReachability::interfacesReachable(&loopback));
    ethernet.ifa_flags = IFF_UP;
    EXPECT_TRUE(HostReachability::interfacesReachable(&loopback));
}

TEST(HostReachability, ModesAnswerAndChangesReachObserversOnTheMainThread)
{
    HostReachability::Mode mode = HostReachability::Mode::Auto;
    EXPECT_TRUE(HostReachability::parseMode("cellular", mode));
    EXPECT_EQ(mode, HostReachability::Mode::Cellular);
    // Mode names are matched by case, and a refused name leaves the output as it was: still
    // Cellular.
    EXPECT_FALSE(HostReachability::parseMode("WIFI", mode));
    EXPECT_EQ(mode, HostReachability::Mode::Cellular);

    HostReachability::Mode before = HostReachability::mode();
    int calls = 0;
    bool answer = false;
    int id = HostReachability::addObserver([&] {
        EXPECT_TRUE(MainThreadQueue::instance().isMainThread());
        answer = HostReachability::isReachableViaWiFi();
        ++calls;
    });
    HostReachability::setMode(HostReachability::Mode::None);
    EXPECT_FALSE(HostReachability::isReachableViaWiFi());
    HostReachability::setMode(HostReachability::Mode::Cellular);
    EXPECT_FALSE(HostReachability::isReachableViaWiFi());
    // Lets the calls queued by the two changes above run out, so that the count below starts at
    // zero.
    pumpMainThreadFor(std::chrono::milliseconds(10));
    calls = 0;
    HostReachability::setMode(HostReachability::Mode::Wifi);
    HostReachability::setMode(HostReachability::Mode::Wifi);  // no change, no call
    EXPECT_TRUE(pumpMainThreadUntil([&] { return calls == 1; }));
    // The count has already reached one; this further pumping gives a wrongly queued second call
    // time to show.
    pumpMainThreadFor(std::chrono::milliseconds(10));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer);
    HostReachability::removeObserver(id);
    HostReachability::setMode(HostReachability::Mode::None);
    pumpMainThreadFor(std::chrono::milliseconds(10));
    EXPECT_EQ(calls, 1);
    HostReachability::setMode(before);
}
