/*
 * Keeps crash-report data in memory for the whole process behind one shared object. Each call
 * after instance() takes the same mutex, so threads may write and read at once, and readers get
 * copies. The started flag is only recorded; no other method waits for it.
 */
#include "platform/host/CrashReporter.h"

CrashReporter& CrashReporter::instance()
{
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::start()
{
    std::lock_guard<std::mutex> guard(lock_);
    started_ = true;
}

bool CrashReporter::isStarted() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return started_;
}

void CrashReporter::setUserIdentifier(const std::string& id)
{
    std::lock_guard<std::mutex> guard(lock_);
    userId_ = id;
}

std::string CrashReporter::getUserIdentifier() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return userId_;
}

void CrashReporter::setKeyValue(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> guard(lock_);
    values_[key] = value;
}

std::string CrashReporter::getValue(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto found = values_.find(key);
    // An unknown key and a key stored with empty text both read as empty, and the lookup adds no
    // entry.
    return found != values_.end() ? found->second : std::string();
}

void CrashReporter::log(const std::string& line)
{
    std::lock_guard<std::mutex> guard(lock_);
    lines_.push_back(line);
    // The 51st line pushes out the oldest, so lines() runs from oldest to newest.
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
}

std::deque<std::string> CrashReporter::lines() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
}
