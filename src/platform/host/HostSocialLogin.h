#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// The social network's login as an OAuth 2.0 code flow with PKCE and a
// loopback redirect: a listener on 127.0.0.1 (a free port, its own thread)
// takes one "GET /callback" (at most 8 KiB, matching state), the browser opens
// LOGIN/authorize through the desktop's opener, and the code is exchanged at
// LOGIN/token. The outcome reaches the main thread once. The token is never
// logged or traced.
class HostSocialLogin {
public:
    enum class State { Open, ClosedLoginFailed, Closed };
    struct Outcome {
        State state = State::ClosedLoginFailed;
        std::string token;     // Open only
        std::string username;  // Open only: the account's name, when the service gives one
    };
    using Handler = std::function<void(const Outcome&)>;

    static constexpr size_t kRequestLimit = 8192;
    static constexpr long kExchangeSeconds = 15;

    // `handler` runs on the main thread (never after destruction).
    HostSocialLogin(std::string loginUrl, std::string clientId, std::string scope, Handler handler,
                    std::chrono::milliseconds bound = std::chrono::minutes(5));
    // Stops the listener and any exchange and joins the thread (within 2 s); no
    // outcome is delivered afterwards.
    ~HostSocialLogin();
    HostSocialLogin(const HostSocialLogin&) = delete;
    HostSocialLogin& operator=(const HostSocialLogin&) = delete;

    // The login service from ZEMBLE_ORIN_LOGIN_URL: https, or http to the
    // loopback host; "" (one log line) when unset or refused.
    static std::string loginUrlFromSettings();
    // The same rule for another setting naming a login service.
    static std::string loginUrlFromSetting(const char* setting);
    // Whether ZEMBLE_ORIN_LOGIN_URL names a usable login service (no log line).
    static bool isConfigured();

    // Main thread: listens and opens the authorisation page. Without a usable
    // service, listener or opener the outcome (failed login) comes at the next
    // drain of the main-thread queue.
    void start();

    // The application became active again (nothing to do for this flow).
    void gotFocus() {}

    // The authorisation page's address for a redirect port, state and challenge.
    std::string authorizeUrl(int port, const std::string& state, const std::string& challenge) const;

    // Readers of outside input. The request line and headers of a loopback
    // request: true when it is "GET /callback?..." (code, state and error from
    // its query, percent-decoded); false for anything else.
    static bool parseCallbackRequest(const std::string& request, std::string& code, std::string& state,
                                     std::string& error);
    // The token service's answer: its "access_token", and its optional
    // "username" (a text of at most 256 bytes; empty when absent or not a text).
    static bool parseTokenAnswer(const std::string& body, std::string& token);
    static bool parseTokenAnswer(const std::string& body, std::string& token, std::string& username);
    // base64url(SHA-256(verifier)) without padding.
    static std::string codeChallenge(const std::string& verifier);
    // 32 random bytes as base64url (a verifier or a state); "" when the source fails.
    static std::string randomToken();

private:
    void run(int listener, std::string state, std::string verifier, std::string redirect);
    void deliver(const Outcome& outcome);

    std::string loginUrl_;
    std::string clientId_;
    std::string scope_;
    Handler handler_;
    std::chrono::milliseconds bound_;
    std::atomic<bool> stop_{false};
    std::shared_ptr<std::atomic<bool>> alive_;
    std::thread thread_;
};
