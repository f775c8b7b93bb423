#include "platform/host/HostSignals.h"
#include "platform/host/HostQuitRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Hung: a main thread that never looks for the quit request. Stalled: one that
// sees the request, tells the test, and then hangs in its orderly quit.
// Healthy: one that quits as the host loop does when it sees the request.
enum class Child { Hung, Stalled, Healthy };

struct SignalledChild {
    pid_t pid = -1;
    int told = -1; // the read end of the child's messages
};

// A process that installs the signal handling with the grace time `grace`
// (the setting's text; null for none), tells the test it is ready, then
// behaves as `kind` says.
SignalledChild startSignalledChild(Child kind, const char* grace)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        if (grace != nullptr)
            setenv("ZEMBLE_ORIN_QUIT_GRACE_MS", grace, 1);
        else
            unsetenv("ZEMBLE_ORIN_QUIT_GRACE_MS");
        HostSignals::install();
        const char ready = 'r';
        if (write(pipeFds[1], &ready, 1) != 1)
            _exit(3);
        if (kind == Child::Hung) {
            for (;;)
                pause();
        }
        while (!HostQuitRequest::pending())
            usleep(1000);
        if (kind == Child::Stalled) {
            const char quitting = 'q';
            if (write(pipeFds[1], &quitting, 1) != 1)
                _exit(3);
            for (;;)
                pause();
        }
        HostSignals::finishing(0);
        _exit(0);
    }
    close(pipeFds[1]);
    char byte = 0;
    if (pid < 0 || read(pipeFds[0], &byte, 1) != 1) {
        close(pipeFds[0]);
        return {};
    }
    return {pid, pipeFds[0]};
}

// The child's status once it has ended, or -1 when it is still there after
// `seconds` (then it is killed): a bound only against a hang, never a timing.
int endedWithin(pid_t pid, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(HostSignals, TermAndIntEndTheProgramInOrderOrByTheWatchdog)
{
    // A main thread that quits in order ends with its own code; one that hangs
    // is ended once the grace time is over.
    const struct {
        Child kind;
        int signal;
        const char* grace;
    } cases[] = {{Child::Healthy, SIGTERM, nullptr}, {Child::Healthy, SIGINT, nullptr},
                 {Child::Hung, SIGTERM, nullptr},    {Child::Hung, SIGINT, "200"},
                 {Child::Stalled, SIGTERM, "200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == Child::Healthy ? "healthy" : "hanging") + " main thread, signal " +
                     std::to_string(c.signal) + ", grace " + (c.grace != nullptr ? c.grace : "default"));
        const SignalledChild child = startSignalledChild(c.kind, c.grace);
        ASSERT_GT(child.pid, 0);
        kill(child.pid, c.signal);
        const int status = endedWithin(child.pid, 60);
        close(child.told);
        ASSERT_NE(status, -1) << "still running a minute after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.kind == Child::Healthy ? 0 : 128 + c.signal);
    }
}

TEST(HostSignals, ASecondSignalEndsTheProgramAtOnce)
{
    // The watchdog is given an hour: only the second signal can end a quit
    // that hangs after the first one was seen.
    for (int second : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(second);
        const SignalledChild child = startSignalledChild(Child::Stalled, "3600000");
        ASSERT_GT(child.pid, 0);
        kill(child.pid, SIGTERM);
        char byte = 0;
        ASSERT_EQ(read(child.told, &byte, 1), 1);
        ASSERT_EQ(byte, 'q');
        close(child.told);
        kill(child.pid, second);
        const int status = endedWithin(child.pid, 60);
        ASSERT_NE(status, -1) << "the second signal did not end it";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + second);
    }
}

TEST(HostSignals, TheGraceTimeSettingTakesWholeMillisecondsWithinItsBounds)
{
    const struct {
        const char* text;
        int ms;
    } cases[] = {{nullptr, HostSignals::kGraceMs}, {"", HostSignals::kGraceMs},  {"5000", 5000},
                 {"1", 1},                         {"3600000", 3600000},         {"0", HostSignals::kGraceMs},
                 {"3600001", HostSignals::kGraceMs}, {"-5", HostSignals::kGraceMs}, {" 5", HostSignals::kGraceMs},
                 {"5s", HostSignals::kGraceMs},    {"99999999999999999999", HostSignals::kGraceMs}};
    for (const auto& c : cases)
        EXPECT_EQ(HostSignals::graceMs(c.text), c.ms) << (c.text != nullptr ? c.text : "(none)");
}
