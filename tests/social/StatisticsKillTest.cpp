// A process that queues statistics in a loop, killed at random instants: its
// queue file always parses and holds the newest forms it reported queued
// before the kill, up to 100.
#include "core/XmlUtils.h"
#include "platform/host/HostFiles.h"
#include "resources/HttpForm.h"
#include "social/StatisticsManager.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

namespace {

// Writes files as the program's device does: whole, through a temporary file.
class AtomicWriteDevice : public NullDevice {
public:
    bool writeFile(const std::string& path, const std::string& data) override
    {
        return HostFiles::writeAtomic(path, data);
    }
};

[[noreturn]] void queueForever(const std::string& path, int reportFd)
{
    Device::setInstance(new AtomicWriteDevice);
    StatisticsManager queue(path, [](const HttpForm&) { return false; });
    for (long i = 0;; ++i) {
        queue.sendEvent("STAT_" + std::to_string(i), std::string());
        const std::string line = std::to_string(i) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0)
            ::_exit(1);
    }
}

// The numbers of the queued events in the file; false when it does not parse.
bool numbersInFile(const std::string& path, std::vector<long>& numbers)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, TempDir::read(path)))
        return false;
    for (const TiXmlElement* form = document.RootElement()->FirstChildElement("Form"); form != nullptr;
         form = form->NextSiblingElement("Form")) {
        const std::string action = xmlText(form->FirstChildElement("Action"), std::string());
        const size_t at = action.find("&event=STAT_");
        numbers.push_back(std::stol(action.substr(at + 12)));
    }
    return true;
}

TEST(StatisticsKill, TheFileAlwaysHoldsTheNewestReportedForms)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pause(1, 40);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const std::string path = dir.file("statistics.xml");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            queueForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(pause(random) * 1000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string reported;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            reported.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        long last = -1;
        for (size_t start = 0, end; (end = reported.find('\n', start)) != std::string::npos; start = end + 1)
            last = std::stol(reported.substr(start, end - start));

        std::vector<long> numbers;
        if (last < 0 && !HostFiles::exists(path))
            continue;  // killed before the first form
        ASSERT_TRUE(numbersInFile(path, numbers)) << TempDir::read(path);
        ASSERT_FALSE(numbers.empty());
        // The newest reported form is there (one more may have been written
        // before its report), and the queue is the newest run of forms.
        EXPECT_GE(numbers.back(), last);
        EXPECT_LE(numbers.back(), last + 1);
        EXPECT_EQ(numbers.size(), static_cast<size_t>(std::min<long>(100, numbers.back() + 1)));
        for (size_t i = 1; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], numbers[i - 1] + 1);
    }
}

} // namespace
