/*
 * Logs the player in through the browser with an authorization code and PKCE. start() listens on a
 * loopback port, opens the authorize URL and hands the socket, state and verifier to a worker
 * thread. There run() waits for the browser's redirect, answers it with a small page and trades
 * the code for a token. The outcome is posted to the main-thread queue, where the handler gets it
 * if the object still lives. stop_ ends the worker's waits, and the destructor joins the thread.
 */
#include "platform/host/HostSocialLogin.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Base64.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "platform/host/HostCurl.h"
#include "platform/host/HostHttp.h"
#include "platform/host/HostLinkOpener.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/HostStore.h"
#include "platform/host/MainThreadQueue.h"

namespace {

// The URL form of Base64 without padding, so the text can stand in a query as it is: 32 bytes give
// 44 characters, of which the final "=" is dropped, leaving 43.
std::string loginBase64Url(const unsigned char* bytes, uint32_t count)
{
    std::string text = base64Encode(bytes, count);
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

// A query value percent-decoded ("+" is a space); false for a broken escape.
bool loginDecode(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // A digit past the end of the text counts as -1, so "%4" at the end is refused. "%41"
            // gives 4 * 16 + 1 = 65, the letter A.
            int hi = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return true;
}

// Puts `text` into the page unescaped, so pass fixed wording and nothing taken from the request.
// MSG_NOSIGNAL keeps a browser that has already hung up from raising SIGPIPE, and the result of
// the send is ignored, since the login does not depend on the page.
void loginAnswer(int fd, const char* status, const char* text)
{
    std::string body = std::string("<html><body><p>") + text + "</p></body></html>";
    std::string reply = std::string("HTTP/1.1 ") + status +
                        "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)!::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

} // namespace

HostSocialLogin::HostSocialLogin(std::string loginUrl, std::string clientId, std::string scope, Handler handler,
                                 std::chrono::milliseconds bound)
    : loginUrl_(std::move(loginUrl)), clientId_(std::move(clientId)), scope_(std::move(scope)),
      handler_(std::move(handler)), bound_(bound), alive_(std::make_shared<std::atomic<bool>>(true))
{
    // The paths added later bring their own slash. A text of slashes alone ends up empty, which
    // start() treats as a failed login.
    while (!loginUrl_.empty() && loginUrl_.back() == '/')
        loginUrl_.pop_back();
}

HostSocialLogin::~HostSocialLogin()
{
    // Outcomes still in the queue do nothing from here on. The join must follow stop_, or it would
    // wait for the browser until the deadline; it is needed because run() uses the members.
    // Destroy the object on the main thread, so that this cannot fall between the alive check and
    // the handler call in a queued outcome.
    alive_->store(false);
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

std::string HostSocialLogin::loginUrlFromSettings()
{
    return loginUrlFromSetting("ZEMBLE_ORIN_LOGIN_URL");
}

// Applies the same tests as loginUrlFromSetting, but logs nothing.
bool HostSocialLogin::isConfigured()
{
    const char* value = std::getenv("ZEMBLE_ORIN_LOGIN_URL");
    return value != nullptr && *value != '\0' && HostStore::refusal(value).empty();
}

// An unset, empty or refused setting gives an empty text, with the reason logged.
std::string HostSocialLogin::loginUrlFromSetting(const char* setting)
{
    const char* value = std::getenv(setting);
    std::string url = value != nullptr ? value : "";
    if (url.empty()) {
        HostLog::line(std::string("login: no login service configured (") + setting + ")");
        return std::string();
    }
    std::string why = HostStore::refusal(url);
    if (!why.empty()) {
        HostLog::line("login: login service address refused (" + why + ")");
        return std::string();
    }
    return url;
}

void HostSocialLogin::deliver(const Outcome& outcome)
{
    // The task holds copies and not `this`, so it can outlive the object, and the handler may
    // destroy the object while it runs.
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    Handler handler = handler_;
    MainThreadQueue::instance().post([alive, handler, outcome] {
        if (alive->load() && handler)
            handler(outcome);
    });
}

// `state` and `challenge` go in unescaped because both are unpadded base64url text; the other
// values are percent-encoded.
std::string HostSocialLogin::authorizeUrl(int port, const std::string& state, const std::string& challenge) const
{
    std::string redirect = "http://127.0.0.1:" + std::to_string(port) + "/callback";
    return loginUrl_ + "/authorize?response_type=code&client_id=" + HostMail::percentEncode(clientId_) +
           "&redirect_uri=" + HostMail::percentEncode(redirect) + "&scope=" + HostMail::percentEncode(scope_) +
           "&state=" + state + "&code_challenge=" + challenge + "&code_challenge_method=S256";
}

// Use an object for one login: the thread is joined only in the destructor, and assigning over a
// joinable std::thread terminates the program. Each early return delivers a failed outcome, so the
// handler is told in those cases too.
void HostSocialLogin::start()
{
    Outcome failed;
    if (loginUrl_.empty()) {
        deliver(failed);
        return;
    }
    std::string state = randomToken();
    // 43 characters, the shortest verifier that PKCE allows.
    std::string verifier = randomToken();
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname then writes the chosen port
    // back into `address`.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (state.empty() || verifier.empty() || listener < 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        HostLog::line("login: cannot listen for the login's answer on the loopback address");
        if (listener >= 0)
            ::close(listener);
        deliver(failed);
        return;
    }
    int port = ntohs(address.sin_port);
    Trace::write("device", "login start");
    // The socket is already listening, so a redirect that comes before the worker runs waits in
    // the backlog.
    if (!HostLinkOpener::open(authorizeUrl(port, state, codeChallenge(verifier)))) {
        ::close(listener);
        deliver(failed);
        return;
    }
    // Must be the same text authorizeUrl() sends, because the token request repeats it and an
    // OAuth service compares the two.
    std::string redirect = "http://127.0.0.1:" + std::to_string(port) + "/callback";
    thread_ = std::thread([this, listener, state, verifier, redirect] { run(listener, state, verifier, redirect); });
}

// Runs on the worker thread and owns `listener`, which it closes once the waiting is over.
void HostSocialLogin::run(int listener, std::string state, std::string verifier, std::string redirect)
{
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + bound_;
    std::string code;
    bool answered = false;
    while (!stop_.load() && !answered) {
        if (std::chrono::steady_clock::now() >= deadline) {
            HostLog::line("login: no answer from the browser in time");
            break;
        }
        pollfd p{listener, POLLIN, 0};
        // Waits in slices of 100 ms, so that stop_ and the deadline are noticed soon. A timeout
        // and an interrupted poll both lead back to the loop's tests.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Read the request line and headers: at most 8 KiB, within 5 s.
        std::string request;
        auto readUntil = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.size() < kRequestLimit && request.find("\r\n\r\n") == std::string::npos && !stop_.load() &&
               std::chrono::steady_clock::now() < readUntil) {
            pollfd r{fd, POLLIN, 0};
            if (::poll(&r, 1, 100) <= 0)
                continue;
            char buffer[1024];
            // Reads no more than the room left under the limit, so `request` cannot grow past
            // kRequestLimit.
            ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, kRequestLimit - request.size()), 0);
            // The browser closed the connection or the read failed; without the blank line the
            // request gets the 404 below.
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        std::string gotState;
        std::string error;
        // Other requests, such as a browser asking for an icon, get a 404 and the wait goes on.
        if (request.find("\r\n\r\n") == std::string::npos || !parseCallbackRequest(request, code, gotState, error)) {
            loginAnswer(fd, "404 Not Found", "Not here.");
            ::close(fd);
            continue;
        }
        // The first well-formed callback ends the wait, whether it brings a code, an error or a
        // foreign state.
        answered = true;
        if (gotState != state) {
            HostLog::line("login: the answer's state does not match; refused");
            loginAnswer(fd, "400 Bad Request", "This login answer does not belong to the game.");
            // An empty code skips the token exchange below, so the outcome stays a failure.
            code.clear();
        } else if (!error.empty() || code.empty()) {
            HostLog::line("login: the login was not allowed");
            loginAnswer(fd, "200 OK", "The login was not completed. You may close this window.");
            code.clear();
        } else {
            loginAnswer(fd, "200 OK", "You are logged in. You may close this window and return to the game.");
        }
        ::close(fd);
    }
    ::close(listener);
    // The object is being destroyed, so there is nobody to deliver to.
    if (stop_.load())
        return;
    if (!code.empty()) {
        HostHttpRequest request;
        request.method = "POST";
        request.url = loginUrl_ + "/token";
        request.idleSeconds = kExchangeSeconds;
        request.sendBody = true;
        request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
        request.headers.push_back("Accept: application/json");
        // The service hashes the verifier and compares it with the challenge from the authorize
        // URL, which ties the code to this login. The verifier needs no encoding, being base64url.
        request.body = "grant_type=authorization_code&code=" + HostMail::percentEncode(code) +
                       "&redirect_uri=" + HostMail::percentEncode(redirect) +
                       "&client_id=" + HostMail::percentEncode(clientId_) + "&code_verifier=" + verifier;
        HostHttpReply reply = HostHttp::exchange(request, &stop_);
        Trace::write("http", "POST " + HostCurl::urlForLog(request.url) + " " + std::to_string(reply.status));
        // Asked again because the object's destruction may have begun during the exchange.
        if (stop_.load())
            return;
        if (reply.replied && reply.status == 200 && parseTokenAnswer(reply.body, outcome.token, outcome.username))
            outcome.state = State::Open;
        else
            HostLog::line("login: the token exchange failed");
    }
    Trace::write("device", std::string("login ") + (outcome.state == State::Open ? "open" : "failed"));
    deliver(outcome);
}

// Reads the request line only. "GET /callback?code=a%2Bb&state=xy HTTP/1.1" gives code "a+b",
// state "xy" and an empty error. Unknown names are ignored, but a broken escape in their value
// still fails the request.
bool HostSocialLogin::parseCallbackRequest(const std::string& request, std::string& code, std::string& state,
                                           std::string& error)
{
    code.clear();
    state.clear();
    error.clear();
    if (request.size() > kRequestLimit)
        return false;
    size_t end = request.find("\r\n");
    std::string line = request.substr(0, end);
    const std::string prefix = "GET /callback";
    if (line.rfind(prefix, 0) != 0)
        return false;
    // Starts at index 4, just past "GET ", to find the space that ends the target.
    size_t targetEnd = line.find(' ', 4);
    if (targetEnd == std::string::npos || line.compare(targetEnd, 6, " HTTP/") != 0)
        return false;
    std::string target = line.substr(4, targetEnd - 4);
    // The prefix test above would also let "/callbacks" through; here the path must end or a query
    // must follow.
    if (target != "/callback" && target.rfind("/callback?", 0) != 0)
        return false;
    size_t q = target.find('?');
    std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
    size_t at = 0;
    // After a trailing "&", `at` equals the size: substr then gives an empty pair, which matches
    // no name, and the loop ends.
    while (at <= query.size() && !query.empty()) {
        size_t amp = query.find('&', at);
        std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        size_t eq = pair.find('=');
        // Without "=", `eq` is npos, so the whole pair is the name and the value stays empty.
        std::string name = pair.substr(0, eq);
        std::string value;
        if (eq != std::string::npos && !loginDecode(pair.substr(eq + 1), value))
            return false;
        // The last of repeated names wins. An error without a value becomes "error", so that run()
        // still sees a refusal.
        if (name == "code")
            code = value;
        else if (name == "state")
            state = value;
        else if (name == "error")
            error = value.empty() ? "error" : value;
        if (amp == std::string::npos)
            break;
        at = amp + 1;
    }
    return true;
}

bool HostSocialLogin::parseTokenAnswer(const std::string& body, std::string& token)
{
    std::string username;
    return parseTokenAnswer(body, token, username);
}

bool HostSocialLogin::parseTokenAnswer(const std::string& body, std::string& token, std::string& username)
{
    token.clear();
    username.clear();
    // Checked before parsing, so an oversized answer is not parsed at all.
    if (body.size() > 65536)
        return false;
    Json json(body);
    JsonNode value = json.get("access_token");
    if (json.errorDescription() != nullptr || value.isNull() || value.type() != JSON_STRING)
        return false;
    token = value.asString();
    // An empty token or one over 4096 characters is refused, and `token` is left empty as in the
    // other failures.
    if (token.empty() || token.size() > 4096) {
        token.clear();
        return false;
    }
    // The name is optional: when it is missing, not a string or over 256 characters, `username`
    // stays empty and the login still succeeds.
    JsonNode name = json.get("username");
    if (!name.isNull() && name.type() == JSON_STRING && name.asString().size() <= 256)
        username = name.asString();
    return true;
}

// Hashes the verifier's text, not the random bytes behind it, as the S256 method requires. The
// 32-byte digest becomes 43 characters.
std::string HostSocialLogin::codeChallenge(const std::string& verifier)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    return loginBase64Url(digest, SHA256_DIGEST_LENGTH);
}

std::string HostSocialLogin::randomToken()
{
    unsigned char bytes[32];
    // The empty text tells start() that no random bytes were to be had, and it then fails the
    // login.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::string();
    return loginBase64Url(bytes, sizeof bytes);
}
