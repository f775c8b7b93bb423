#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// How a store that writes its file whole lives with a folder it cannot write
// (read-only, full): it keeps what it holds in memory and tries again at most
// once per pause, by the frame clock (a run with a fixed step retries at the
// same moments every time). The first failure of a streak is logged in one
// line, and so is the first write that works again. Any thread.
class WriteRetry {
public:
    static constexpr uint64_t kPauseMs = 3000;
    // Takes the log lines instead of the application log (the host layer's
    // platform log).
    using Sink = void (*)(const std::string& line);

    // `owner` names the store in the log ("configuration", "package main_game_1").
    explicit WriteRetry(std::string owner, Sink sink = nullptr);
    WriteRetry(const WriteRetry&) = delete;
    WriteRetry& operator=(const WriteRetry&) = delete;

    // False while the pause after a failed write runs; true otherwise.
    bool due() const;
    // The outcome of a write of `path`; a failure starts a pause. `why` (the
    // system's reason, when known) goes into the failure's line. A file held
    // as it is this run (`HeldFiles`) fails without a line, and the streak it
    // began ends without one.
    void record(const std::string& path, bool written, const std::string& why = std::string());
    bool failing() const;
    // Whether the store writes its file again now: its last write failed and
    // the pause is over or, when the game ends or loses focus (`ending`), as
    // soon as its last write failed.
    bool writeAgain(bool ending = false) const;

private:
    static uint64_t now();
    bool dueLocked() const;

    const std::string owner_;
    const Sink sink_;
    mutable std::mutex mutex_;
    bool failing_ = false;
    bool quiet_ = false; // the failing streak began on a held file
    uint64_t failedAt_ = 0;
};
