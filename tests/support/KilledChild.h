#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a forked child that is killed (SIGKILL) `micros`
// microseconds after it began, as a power cut or a killed app would end it;
// with -1 the child runs to its end (at most a minute) and must succeed.
// Returns the microseconds the child ran.
inline long runChildKilledAfter(const std::function<bool()>& work, long micros)
{
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    const auto deadline = began + (micros >= 0 ? std::chrono::microseconds(micros) : std::chrono::minutes(1));
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_TRUE(micros >= 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
}

// Runs `work` in a forked child to its end or until it ends the process
// itself; the child's exit code (-1 when it did not exit by itself).
inline int runChildToItsEnd(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
