#pragma once

#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

// Starts tests/servers/http_test_server.py on 127.0.0.1 (a free port) and stops
// it when destroyed. The server only ever listens on the loopback address.
class HttpTestServer {
public:
    // Starts the named script of tests/servers (one that prints its port first).
    // With a folder, the transfer server speaks https and writes the certificate
    // its clients must trust to "FOLDER/cert.pem".
    explicit HttpTestServer(const std::string& script = "http_test_server.py", const std::string& tlsFolder = "");
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" (https with TLS) followed by the path.
    std::string url(const std::string& path) const;
    // The body of a plain POST of `body` to the path (same raw socket; plain
    // servers only); empty on failure.
    std::string post(const std::string& path, const std::string& body) const;
    // The body of a plain GET of the path, fetched over a raw socket (not
    // through the code under test); empty on failure.
    std::string get(const std::string& path) const;
    // The server's request log: one "METHOD TARGET RANGE" line per request.
    std::string log() const { return get("/log"); }

    // Byte i of the server's deterministic content.
    static unsigned char contentByte(size_t i) { return static_cast<unsigned char>(i * 31 + (i >> 11)); }
    // Bytes [start, end) of the server's deterministic content.
    static std::string content(size_t start, size_t end);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string scheme_ = "http";
};

// One parsed reply of the server's "/echo" endpoint.
struct EchoReply {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;
    bool valid = false;

    static EchoReply parse(const std::string& text);
    // Every value of a header, by name compared without regard to case.
    std::vector<std::string> header(const std::string& name) const;
};
