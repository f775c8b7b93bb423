#pragma once

#include <chrono>
#include "support/BuildPaths.h"
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/host/HostTools.h"
#include "support/TempDir.h"
#include "support/TestBounds.h"

// Puts tests/servers/fake_tool.sh under the given tool names into a folder first
// on PATH while it lives; every run of a fake appends one JSON line to log().
// The fake is a shell script: it starts at once even on a busy machine.
class FakeTools {
public:
    explicit FakeTools(const std::vector<std::string>& names, bool keepSystemPath = true)
    {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        bin_ = dir_.path() + "/bin";
        ::mkdir(bin_.c_str(), 0700);
        for (const std::string& name : names)
            (void)!::symlink((BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh").c_str(), (bin_ + "/" + name).c_str());
        log_ = dir_.file("tools.log");
        ::setenv("FAKE_TOOL_LOG", log_.c_str(), 1);
        std::string newPath = keepSystemPath ? bin_ + ":" + savedPath_ : bin_;
        ::setenv("PATH", newPath.c_str(), 1);
        HostTools::forgetLookups();
    }
    ~FakeTools()
    {
        HostTools::shutdown();
        ::setenv("PATH", savedPath_.c_str(), 1);
        ::unsetenv("FAKE_TOOL_LOG");
        HostTools::forgetLookups();
    }
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

    // The logged runs, one JSON list per line.
    std::vector<std::string> runs() const
    {
        std::vector<std::string> lines;
        std::istringstream in(TempDir::read(log_));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Waits (bounded generously and scaled, never timing the code) until `count`
    // runs are logged.
    std::vector<std::string> waitForRuns(size_t count) const
    {
        auto deadline = std::chrono::steady_clock::now() + scaledBound(std::chrono::seconds(20));
        while (runs().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return runs();
    }

private:
    TempDir dir_;
    std::string bin_;
    std::string log_;
    std::string savedPath_;
};
