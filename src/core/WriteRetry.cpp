#include "core/WriteRetry.h"

#include "utils/ofUtils.h"

#include <utility>

WriteRetry::WriteRetry(std::string owner) : owner_(std::move(owner)) {}

uint64_t WriteRetry::now()
{
    return static_cast<uint64_t>(ofGetSystemTime());
}

bool WriteRetry::due() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!failing_)
        return true;
    const uint64_t time = now();
    // A clock set back does not hold the retry off.
    return time < failedAt_ || time - failedAt_ >= kPauseMs;
}

void WriteRetry::record(const std::string& path, bool written)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        changed = failing_ == written;
        failing_ = !written;
        if (!written)
            failedAt_ = now();
    }
    if (!changed)
        return;
    if (written)
        ofLog(OF_LOG_WARNING, "%s: %s is written again", owner_.c_str(), path.c_str());
    else
        ofLog(OF_LOG_ERROR, "%s: %s could not be written; kept in memory and tried again every %u s", owner_.c_str(),
              path.c_str(), static_cast<unsigned>(kPauseMs / 1000));
}

bool WriteRetry::failing() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return failing_;
}
