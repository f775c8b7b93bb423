#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>

// The crash reporter's stand-in: keeps what it is given (a user identifier,
// custom key/values and the last 50 log lines) in memory, and nothing else.
class CrashReporter {
public:
    static const size_t kMaxLines = 50;

    static CrashReporter& instance();

    void start();
    bool isStarted() const;
    void setUserIdentifier(const std::string& id);
    std::string getUserIdentifier() const;
    void setKeyValue(const std::string& key, const std::string& value);
    std::string getValue(const std::string& key) const;
    void log(const std::string& line);
    std::deque<std::string> lines() const;

private:
    mutable std::mutex lock_;
    bool started_ = false;
    std::string userId_;
    std::map<std::string, std::string> values_;
    std::deque<std::string> lines_;
};
