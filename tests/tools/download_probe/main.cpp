// Runs one download manager over a documents folder until its queue is empty,
// so tests can kill it at any instant and start it again over the same folder.
//
//   download_probe --documents DIR [--mode auto|wifi|cellular|none]
//                  [--chunk BYTES] [--free-space BYTES] [--run-for MS]
//                  [--add URL SAVEPATH]... [--attach FINALPATH]...
//
// Prints "finished URL PATH" and "failed URL TEXT" lines for its delegate.
// Lines on standard input switch the network mode while it runs ("mode none").
#include "application/Application.h"
#include "platform/host/HostReachability.h"
#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/iOSDevice.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/DownloadManagerDelegate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Each line is flushed at once: standard output to a pipe is block buffered, and a killed process
// would lose the lines still in the buffer.
class PrintingDelegate : public DownloadManagerDelegate {
public:
    void downloadFinished(const std::string& url, const std::string& path) override
    {
        printf("finished %s %s\n", url.c_str(), path.c_str());
        fflush(stdout);
    }
    void downloadFailed(const std::string& url, const std::string& error) override
    {
        printf("failed %s %s\n", url.c_str(), error.c_str());
        fflush(stdout);
    }
};

// Answers 2, which main returns as the exit code, so a bad command line differs from a completed
// run (0).
int usage()
{
    fprintf(stderr, "usage: download_probe --documents DIR [--mode M] [--chunk BYTES] [--free-space BYTES] "
                    "[--run-for MS] [--add URL SAVEPATH]... [--attach FINALPATH]...\n");
    return 2;
}

// Reads whatever lines arrived on standard input and applies "mode X".
void readCommands(std::string& pending)
{
    pollfd input{0, POLLIN, 0};
    // The zero timeout makes poll answer at once, so the download loop in main is not held up when
    // no input waits.
    while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN)) {
        char buffer[256];
        ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(got));
    }
    size_t end;
    // Only whole lines are taken. A partial one stays in pending for the next call: "mode no"
    // followed later by "ne" and a newline is applied as "mode none".
    while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        HostReachability::Mode mode;
        // rfind from position 0 tests for the prefix only, and substr(5) drops "mode " with its
        // space. A line that parseMode refuses leaves the mode as it was.
        if (line.rfind("mode ", 0) == 0 && HostReachability::parseMode(line.substr(5), mode))
            HostReachability::setMode(mode);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string documents;
    std::string modeName;
    long long chunk = 0x60000;
    // Negative means not given, here and for runFor, because 0 is a usable value for both: a full
    // disk, or a run that stops almost at once.
    long long freeSpace = -1;
    long long runFor = -1;
    std::vector<std::pair<std::string, std::string>> additions;
    std::vector<std::string> attachments;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // An option that lacks its value matches no branch and ends in usage().
        bool hasValue = i + 1 < argc;
        if (option == "--documents" && hasValue)
            documents = argv[++i];
        else if (option == "--mode" && hasValue)
            modeName = argv[++i];
        else if (option == "--chunk" && hasValue)
            chunk = strtoll(argv[++i], nullptr, 10);
        else if (option == "--free-space" && hasValue)
            freeSpace = strtoll(argv[++i], nullptr, 10);
        else if (option == "--run-for" && hasValue)
            runFor = strtoll(argv[++i], nullptr, 10);
        else if (option == "--add" && i + 2 < argc) {
            // The only option with two values, so both are checked to exist and then skipped
            // together.
            additions.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (option == "--attach" && hasValue)
            attachments.push_back(argv[++i]);
        else
            return usage();
    }
    // strtoll answers 0 for text that is no number, so "--chunk abc" is turned away here as well.
    if (documents.empty() || chunk <= 0)
        return usage();
    HostReachability::Mode mode;
    if (!modeName.empty()) {
        if (!HostReachability::parseMode(modeName, mode))
            return usage();
        // The mode is set before the manager exists, so its first look at the network already sees
        // the requested one.
        HostReachability::setMode(mode);
    }
    if (freeSpace >= 0)
        CocoaDownloadManager::overrideFreeSpace(freeSpace);

    Application application;
    Application::setInstance(&application);
    application.setDocumentsRoot(documents);
    Device::setInstance(new iOSDevice(documents));

    PrintingDelegate delegate;
    auto* manager = new CocoaDownloadManager();
    CocoaDownloadManager::setInstance(manager);
    manager->setChunkSize(static_cast<uint32_t>(chunk));
    // Listeners are attached by final path before resume(), so a download left by an earlier run
    // has its delegate when work starts again.
    for (const std::string& path : attachments)
        manager->addDelegate(path, &delegate);
    for (const auto& [url, savePath] : additions) {
        // A refused addition is only reported; the others still run and the exit code stays 0.
        if (!manager->addDownload(url, savePath, &delegate)) {
            printf("refused %s %s\n", url.c_str(), savePath.c_str());
            fflush(stdout);
        }
    }
    manager->resume();

    auto started = std::chrono::steady_clock::now();
    std::string pending;
    // An empty queue and an expired --run-for leave through the same shutdown below, so the exit
    // code does not tell them apart.
    while (manager->hasQueuedDownloads()) {
        if (runFor >= 0 && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(runFor))
            break;
        readCommands(pending);
        // Tasks queued for the main thread run only when this loop drains them.
        MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Transfers stop before the queue closes, and both before the global instances are cleared, so
    // late work does not meet a missing manager, device or application.
    HttpTransfers::instance().stop();
    MainThreadQueue::instance().close();
    CocoaDownloadManager::setInstance(nullptr);
    Device::setInstance(nullptr);
    // The application is a local of main, so the global pointer to it is cleared before it goes
    // out of scope.
    Application::setInstance(nullptr);
    return 0;
}
