/*
 * Starts helper programs without a shell and sees to it that they are collected. run records each
 * child in a shared table and leaves it to one background thread, which polls the children, kills
 * overdue ones and calls their exit handlers. check instead waits for its own child on the calling
 * thread and never enters it in the table. One mutex guards the table, the lookup cache and the
 * thread handle, and it is released while exit handlers run. shutdown sets the stopping flag and
 * joins the thread once the table is empty; a later run clears the flag and starts a new thread.
 */
#include "platform/host/HostTools.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/host/HostEnvironment.h"
#include "platform/host/HostLog.h"

namespace {

// Every tool but the opener is ended after this long, also at quit: a timer
// being set up as the game quits may still finish within it.
constexpr std::chrono::milliseconds kToolTimeLimit = std::chrono::seconds(5);
// Read by the reaper thread; tests may lengthen it (setTimeLimit).
std::atomic<std::chrono::milliseconds::rep> gToolTimeLimitMs{kToolTimeLimit.count()};
// Compared by name in the reaper: this tool is exempt from the time limit and is let go, not
// waited for, at shutdown.
const char* const kOpenerName = "xdg-open";

// The start time is taken from the steady clock, so a change of the system time cannot make a tool
// look overdue.
struct Child {
    pid_t pid;
    std::string name;
    std::chrono::steady_clock::time_point started;
    std::function<void(int)> onExit;
};

struct Tools {
    std::mutex lock;
    std::condition_variable wake;
    std::map<std::string, bool> found;
    std::vector<Child> children;
    // Collected children whose exit handler is still running.
    std::vector<std::string> exiting;
    std::thread reaper;
    bool stopping = false;

    // A program that ends without shutdown() (a benchmark, a test) still
    // stops and joins the reaper before the process exits.
    ~Tools()
    {
        {
            // The inner scope releases the lock before the join; the reaper needs it to see the
            // flag and finish.
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
            wake.notify_all();
        }
        if (reaper.joinable())
            reaper.join();
    }
};

Tools& tools()
{
    static Tools instance;
    return instance;
}

// The argument vector of a tool's run; it points into `arguments`.
std::vector<char*> argumentVector(const std::string& name, const std::vector<std::string>& arguments)
{
    // The pointers stay valid only while the caller's name and arguments live unchanged, so the
    // vector must be used before either goes away. The closing null marks the end of the list for
    // the spawn call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

bool onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // A name with a slash would be taken as a path and not searched for, so it counts as not
    // found.
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos)
        return false;
    std::string folders = path;
    size_t start = 0;
    // Walks the entries between colons. For "/a:/b" start goes 0, 3, 6 and the loop ends as 6
    // exceeds the length 5. Empty entries are skipped, so the current folder is not searched
    // through them.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            struct stat info;
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// Collects finished children; ends the overdue ones (not the opener). Runs
// until shutdown finds no child left.
void reap()
{
    Tools& t = tools();
    std::unique_lock<std::mutex> guard(t.lock);
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < t.children.size();) {
            Child& child = t.children[i];
            int status = 0;
            pid_t done = ::waitpid(child.pid, &status, WNOHANG);
            // A child leaves the table when it was collected, when waitpid fails and so has
            // nothing to give, or when it is the opener during shutdown. Only a normal exit yields
            // its own code; the other cases report -1.
            if (done == child.pid || done < 0 || (t.stopping && child.name == kOpenerName)) {
                int code = done == child.pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                if (done == child.pid && code != 0)
                    HostLog::write("%s: ended with code %d", child.name.c_str(), code);
                // Handler and name are taken out before the erase, which invalidates the child
                // reference.
                std::function<void(int)> onExit = std::move(child.onExit);
                const std::string name = child.name;
                t.children.erase(t.children.begin() + static_cast<long>(i));
                if (onExit) {
                    t.exiting.push_back(name);
                    // The handler runs unlocked so that it may call run or running, which take the
                    // same mutex. The index stays good meanwhile, because new children are
                    // appended at the end.
                    guard.unlock();
                    onExit(code);
                    guard.lock();
                    t.exiting.erase(std::find(t.exiting.begin(), t.exiting.end(), name));
                }
                continue;
            }
            // The kill only sends the signal. The child stays in the table until a later pass
            // collects it, and its handler then hears -1 because it did not exit normally.
            if (child.name != kOpenerName && now - child.started > std::chrono::milliseconds(gToolTimeLimitMs.load())) {
                HostLog::write("%s: still running after 5 s; ended", child.name.c_str());
                ::kill(child.pid, SIGKILL);
            }
            ++i;
        }
        if (t.children.empty() && t.stopping)
            return;
        // Nothing signals the condition when a child exits, so the short timeout is what gets
        // exits and overdue tools noticed.
        t.wake.wait_for(guard, std::chrono::milliseconds(20));
    }
}

} // namespace

namespace HostTools {

bool available(const std::string& name)
{
    Tools& t = tools();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.found.find(name);
    // A failed lookup is remembered too: a tool installed later is not seen until forgetLookups
    // clears the table.
    if (it == t.found.end())
        it = t.found.emplace(name, onPath(name)).first;
    return it->second;
}

bool run(const std::string& name, const std::vector<std::string>& arguments, std::function<void(int)> onExit)
{
    // This must come before the lock below, as available takes the same non-recursive mutex.
    if (!available(name)) {
        HostLog::write("%s: not found on PATH; not started", name.c_str());
        return false;
    }
    std::vector<char*> argv = argumentVector(name, arguments);
    Tools& t = tools();
    std::lock_guard<std::mutex> guard(t.lock);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), HostEnvironment::forPrograms()) != 0) {
        HostLog::write("%s: cannot start", name.c_str());
        return false;
    }
    // The spawn and this entry happen under one lock, so the reaper and running see a started tool
    // as soon as they get the mutex.
    t.children.push_back(Child{pid, name, std::chrono::steady_clock::now(), std::move(onExit)});
    // shutdown leaves the flag set; without this reset a new reaper would drop the opener at once
    // and quit when the table emptied.
    t.stopping = false;
    if (!t.reaper.joinable())
        t.reaper = std::thread(reap);
    t.wake.notify_all();
    return true;
}

int check(const std::string& name, const std::vector<std::string>& arguments)
{
    if (!available(name))
        return -1;
    std::vector<char*> argv = argumentVector(name, arguments);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawnp(&pid, name.c_str(), &quiet, nullptr, argv.data(), HostEnvironment::forPrograms());
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    // The reaper collects only its own children by their ids: this one is ours.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(gToolTimeLimitMs.load());
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            // After the kill a blocking wait collects the child so that it does not remain as a
            // zombie; an interrupted wait is repeated.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<std::string> running()
{
    Tools& t = tools();
    std::lock_guard<std::mutex> guard(t.lock);
    // A tool whose handler is running has already left the children, so its name comes from the
    // exiting list. Two runs of one tool appear twice.
    std::vector<std::string> names = t.exiting;
    for (const Child& child : t.children)
        names.push_back(child.name);
    return names;
}

// Must not be called from an exit handler, which runs on the reaper thread: a thread cannot join
// itself.
void shutdown()
{
    Tools& t = tools();
    std::thread reaper;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.stopping = true;
        t.wake.notify_all();
        // Moving the handle out leaves the shared one not joinable, which is how the next run
        // knows to start a thread. The join then happens outside the lock that the reaper needs.
        reaper = std::move(t.reaper);
    }
    if (reaper.joinable())
        reaper.join();
}

void forgetLookups()
{
    Tools& t = tools();
    std::lock_guard<std::mutex> guard(t.lock);
    t.found.clear();
}

void setTimeLimit(std::chrono::milliseconds limit)
{
    gToolTimeLimitMs.store(limit.count() > 0 ? limit.count() : kToolTimeLimit.count());
}

} // namespace HostTools
