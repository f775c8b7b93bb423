#include "platform/host/HostSignals.h"
#include "platform/host/HostQuitRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Child { Hung, Healthy };

// A process that installs the signal handling, tells the test it is ready, and
// then either hangs (a main thread that never looks for the quit request
// again) or quits as the host loop does when it sees the request.
pid_t startChild(Child kind)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        HostSignals::install();
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        if (kind == Child::Hung) {
            for (;;)
                pause();
        }
        while (!HostQuitRequest::pending())
            usleep(1000);
        HostSignals::finishing(0);
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) {
        close(ready[0]);
        return -1;
    }
    close(ready[0]);
    return child;
}

struct Ending {
    int status = 0;
    double seconds = 0.0;
};

Ending signalAndWait(pid_t child, int number, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        kill(child, number);
    Ending ending;
    waitpid(child, &ending.status, 0);
    ending.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ending;
}

} // namespace

TEST(HostSignals, TermAndIntEndTheProgramWithinTwoSeconds)
{
    // A main thread that quits in order ends with its own code; one that hangs
    // is ended after the grace time, as a second signal ends it at once.
    const struct {
        Child kind;
        int signal;
        int times;
    } cases[] = {{Child::Healthy, SIGTERM, 1}, {Child::Healthy, SIGINT, 1}, {Child::Hung, SIGTERM, 1},
                 {Child::Hung, SIGINT, 1},     {Child::Hung, SIGTERM, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == Child::Hung ? "hung" : "healthy") + " main thread, signal " +
                     std::to_string(c.signal) + " x" + std::to_string(c.times));
        const pid_t child = startChild(c.kind);
        ASSERT_GT(child, 0);
        const Ending ending = signalAndWait(child, c.signal, c.times);
        ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status);
        EXPECT_EQ(WEXITSTATUS(ending.status), c.kind == Child::Hung ? 128 + c.signal : 0);
        EXPECT_LT(ending.seconds, 2.0);
    }
}
