#include "core/WriteRetry.h"

#include "core/HeldFiles.h"

#include "utils/ofUtils.h"

#include <utility>

WriteRetry::WriteRetry(std::string owner, Sink sink) : owner_(std::move(owner)), sink_(sink) {}

uint64_t WriteRetry::now()
{
    return static_cast<uint64_t>(ofGetSystemTime());
}

bool WriteRetry::due() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return dueLocked();
}

bool WriteRetry::dueLocked() const
{
    if (!failing_)
        return true;
    const uint64_t time = now();
    // A clock set back does not hold the retry off.
    return time < failedAt_ || time - failedAt_ >= kPauseMs;
}

bool WriteRetry::writeAgain(bool ending) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return failing_ && (ending || dueLocked());
}

void WriteRetry::record(const std::string& path, bool written, const std::string& why)
{
    // A file left as it is this run was logged where its read failed: a
    // streak of failures that begins on it is not logged, nor is its end.
    const bool held = !written && HeldFiles::held(path);
    bool logged = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (written)
            logged = failing_ && !quiet_;
        else if (held)
            quiet_ = quiet_ || !failing_;
        else
            logged = !failing_ || quiet_;
        if (written || logged)
            quiet_ = false;
        failing_ = !written;
        if (!written)
            failedAt_ = now();
    }
    if (!logged)
        return;
    const std::string line =
        written ? owner_ + ": " + path + " is written again"
                : owner_ + ": " + path + " could not be written" + (why.empty() ? "" : " (" + why + ")") +
                      "; kept in memory and tried again every " + std::to_string(kPauseMs / 1000) + " s";
    if (sink_ != nullptr)
        sink_(line);
    else
        ofLog(written ? OF_LOG_WARNING : OF_LOG_ERROR, "%s", line.c_str());
}

bool WriteRetry::failing() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return failing_;
}
