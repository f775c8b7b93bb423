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

    // `owner` names the store in the log ("configuration", "package main_game_1").
    explicit WriteRetry(std::string owner);
    WriteRetry(const WriteRetry&) = delete;
    WriteRetry& operator=(const WriteRetry&) = delete;

    // False while the pause after a failed write runs; true otherwise.
    bool due() const;
    // The outcome of a write of `path`; a failure starts a pause.
    void record(const std::string& path, bool written);
    bool failing() const;

private:
    static uint64_t now();

    const std::string owner_;
    mutable std::mutex mutex_;
    bool failing_ = false;
    uint64_t failedAt_ = 0;
};
