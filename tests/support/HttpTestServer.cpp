/*
 * Runs a Python server script as a child process and talks to it over loopback. The constructor
 * sends the child's standard output into a pipe and takes the port from its first line; a port of
 * 0 means that the start failed. Requests then go over plain sockets, one connection each, and the
 * destructor stops the child and reaps it. The echo reply parser turns a text reply into its
 * fields and accepts it only when the body is complete.
 */
#include "support/BuildPaths.h"
#include "support/HttpTestServer.h"
#include "support/TestBounds.h"

#include <arpa/inet.h>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads the first line the server prints (its port), waiting at most 60 s in
// all (scaled): a Python start-up on a loaded machine can take many seconds.
std::string readFirstLine(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + scaledBound(std::chrono::seconds(60));
    std::string line;
    char c = 0;
    // One deadline covers the whole line, so each poll gets only the time that is left. A timeout
    // gives an empty string, while end of file gives what was read so far. The 32 characters bound
    // a script that prints something other than a port.
    while (line.size() < 32) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return "";
        ssize_t got = read(fd, &c, 1);
        if (got <= 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

} // namespace

HttpTestServer::HttpTestServer(const std::string& scriptName, const std::string& tlsFolder)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::string script = BuildPaths::sourceDir() + "/tests/servers/" + scriptName;
    // The two spare null slots take the TLS option and its folder; without them the list ends
    // after the script.
    const char* argv[] = {"python3", script.c_str(), nullptr, nullptr, nullptr};
    if (!tlsFolder.empty()) {
        argv[2] = "--tls";
        argv[3] = tlsFolder.c_str();
        scheme_ = "https";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's write end as standard output, then drops both original
    // descriptors.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or a child that dies early would never cause end of
    // file and the read would wait for the full limit.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    std::string line = readFirstLine(fds[0]);
    close(fds[0]);
    // An empty or non-numeric line gives 0, which running() reports as not started.
    port_ = static_cast<int>(strtol(line.c_str(), nullptr, 10));
}

HttpTestServer::~HttpTestServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child so that no zombie stays behind; a wait interrupted by a signal
        // is repeated.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string HttpTestServer::url(const std::string& path) const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

// One raw HTTP/1.0 exchange with the loopback server; the reply's body.
std::string rawLoopbackExchange(int port, const std::string& request)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error instead of a SIGPIPE
        // that would end the test process.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[65536];
            ssize_t got;
            // With HTTP/1.0 the server closes the connection after its reply, so reading until 0
            // collects all of it.
            while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    // The body starts after the first blank line; the status code is not looked at.
    size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

} // namespace

std::string HttpTestServer::get(const std::string& path) const
{
    return rawLoopbackExchange(port_, "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string HttpTestServer::post(const std::string& path, const std::string& body) const
{
    return rawLoopbackExchange(port_, "POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                          std::to_string(body.size()) + "\r\n\r\n" + body);
}

std::string HttpTestServer::content(size_t start, size_t end)
{
    std::string out;
    out.reserve(end > start ? end - start : 0);
    for (size_t i = start; i < end; ++i)
        out += static_cast<char>(contentByte(i));
    return out;
}

EchoReply EchoReply::parse(const std::string& text)
{
    EchoReply reply;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            return reply;
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (line.rfind("METHOD ", 0) == 0) {
            reply.method = line.substr(7);
        } else if (line.rfind("TARGET ", 0) == 0) {
            reply.target = line.substr(7);
        } else if (line.rfind("HEADER ", 0) == 0) {
            // The search starts behind the 7 characters of the prefix: "HEADER Range: x" gives the
            // name "Range" and the value "x".
            size_t colon = line.find(": ", 7);
            if (colon != std::string::npos)
                reply.headers.emplace_back(line.substr(7, colon - 7), line.substr(colon + 2));
        } else if (line.rfind("BODY ", 0) == 0) {
            size_t length = strtoul(line.c_str() + 5, nullptr, 10);
            // The body must fill the rest of the text exactly. In "BODY 5\nhello" the body starts
            // at 7 of 12 characters, which leaves the 5 announced; a cut reply returns with valid
            // still false.
            if (text.size() - pos != length)
                return reply;
            reply.body = text.substr(pos);
            reply.valid = true;
            return reply;
        }
    }
    return reply;
}

std::vector<std::string> EchoReply::header(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            values.push_back(value);
    return values;
}
