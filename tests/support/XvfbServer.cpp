/*
 * Runs a private display server as a child process, and shell commands whose output is collected.
 * The constructor tries display numbers until a child's socket appears, then sets pid_ and
 * display_ together. Without a server pid_ stays -1, which tells the destructor that there is
 * nothing to stop.
 */
#include "support/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

XvfbServer::XvfbServer()
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        return;
    for (int attempt = 0; attempt < 20 && pid_ <= 0; ++attempt) {
        // Spreads test processes over displays 100 to 899: process 1000 first tries 100 + 7000 %
        // 800 = 700, then 713.
        int number = 100 + static_cast<int>((getpid() * 7 + attempt * 13) % 800);
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (access(socket.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0)
            continue;
        std::string name = ":" + std::to_string(number);
        pid_t child = fork();
        if (child == 0) {
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1200x24",
                  static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit keeps the child from running the parent's exit
            // handlers and flushing its copied stdio buffers.
            _exit(127);
        }
        if (child < 0)
            return;
        // Gives the server about five seconds (100 waits of 50 ms) to make its socket.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                break; // died (display taken): try another number
            if (access(socket.c_str(), F_OK) == 0) {
                pid_ = child;
                display_ = name;
                return;
            }
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
}

XvfbServer::~XvfbServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

int runCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    // A shell ended by a signal has no exit code, so it answers -1 like a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
