#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

// Runs `action` with no descriptor left to open (the open-file limit lowered
// to the lowest free one), as a process that has run out of them, and gives
// the limit back before it returns what the action returned.
template <typename Action>
auto withoutFreeDescriptors(Action&& action) -> decltype(action())
{
    struct rlimit limit;
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowest = dup(0);
    close(lowest);
    struct rlimit starved = limit;
    starved.rlim_cur = static_cast<rlim_t>(lowest);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &starved), 0);
    struct Restore {
        const struct rlimit& limit;
        ~Restore() { EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0); }
    } restore{limit};
    return action();
}
