#pragma once

#include <string>
#include <sys/types.h>

// A private X server (Xvfb) for tests that need the x11 video driver; stopped
// with the object. `ok` is false when Xvfb is not installed or does not start.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return pid_ > 0; }
    // The DISPLAY value, ":N".
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs a command through /bin/sh with extra environment assignments in front
// ("A=1 B=2"), collecting standard output and error; answers the exit code.
int runCommand(const std::string& command, std::string& output);
