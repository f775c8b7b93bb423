#pragma once

#include <string>

// Redirects the process's standard output (file descriptor 1) into a temporary
// file until `finish` or destruction, so tests can read what the log wrote.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Restores standard output and returns everything written meanwhile.
    std::string finish();

private:
    int savedFd_ = -1;
    int fileFd_ = -1;
    std::string text_;
    bool finished_ = false;
};
