/*
 * Turns SIGTERM and SIGINT into an orderly quit with a forced end behind it. install() makes a
 * pipe, the handlers and a detached watchdog blocked on the pipe. The handler records the signal
 * and writes one byte; the watchdog wakes, requests the quit, sleeps the grace time and ends the
 * process if it still runs.
 */
#include "platform/host/HostSignals.h"

#include "platform/host/HostLog.h"
#include "platform/host/HostQuitRequest.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace hostsignals_detail {

// Plain values only: the handler and the watchdog may run while the program's
// static objects are being destroyed.
int wakeFds[2] = {-1, -1};
std::atomic<int> received{0};
std::atomic<int> exitCode{-1};
int graceMs = HostSignals::kGraceMs;

const char* signalName(int number)
{
    return number == SIGINT ? "SIGINT" : "SIGTERM";
}

void onSignal(int number)
{
    int none = 0;
    // Succeeds only while `received` is 0, so the first signal's number is kept. A second SIGINT
    // (2) exits with 130.
    if (!received.compare_exchange_strong(none, number))
        _exit(128 + number); // the second one
    const char byte = 1;
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    ssize_t ignored = write(wakeFds[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void watch()
{
    char byte = 0;
    while (read(wakeFds[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const int number = received.load();
    // The read ended without a signal, so there is nothing to quit for.
    if (number == 0)
        return;
    HostLog::write("zemble-orin: %s: quitting", signalName(number));
    HostQuitRequest::request();
    std::this_thread::sleep_for(std::chrono::milliseconds(graceMs));
    const int code = exitCode.load();
    HostLog::write("zemble-orin: still running %d ms after %s; ending now", graceMs, signalName(number));
    // _exit skips static destructors and exit handlers, which may be what hangs.
    _exit(code >= 0 ? code : 128 + number);
}

} // namespace hostsignals_detail

int HostSignals::graceMs(const char* setting)
{
    if (setting == nullptr || *setting == '\0')
        return kGraceMs;
    const std::string text(setting);
    // Seven digits at most keep stoi from overflowing: 9999999 still fits an int and then fails
    // the bound.
    if (text.size() <= 7 && text.find_first_not_of("0123456789") == std::string::npos) {
        const int value = std::stoi(text);
        if (value >= 1 && value <= kMaxGraceMs)
            return value;
    }
    HostLog::write("zemble-orin: ZEMBLE_ORIN_QUIT_GRACE_MS is not a whole number of milliseconds from 1 to %d; "
                   "the grace time stays %d ms",
                   kMaxGraceMs, kGraceMs);
    return kGraceMs;
}

void HostSignals::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace hostsignals_detail;
        // Set before the watchdog starts, because it is a plain int that thread reads.
        hostsignals_detail::graceMs = HostSignals::graceMs(std::getenv("ZEMBLE_ORIN_QUIT_GRACE_MS"));
        if (pipe2(wakeFds, O_CLOEXEC) != 0) {
            HostLog::write("zemble-orin: no pipe for the signal watchdog: %s", std::strerror(errno));
            return;
        }
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        std::thread(watch).detach();
    });
}

void HostSignals::finishing(int code)
{
    hostsignals_detail::exitCode.store(code);
}
