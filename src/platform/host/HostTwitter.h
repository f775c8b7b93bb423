#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class HostSocialLogin;
class HostUserDefaults;

// The Twitter account of this computer and the two requests the game makes
// with it. The account (its name and bearer token) is kept with the flag
// "TwitterConnected" in the owner-only user settings file; without one, an
// interactive access request signs in through the browser (a HostSocialLogin
// at ZEMBLE_ORIN_TWITTER_LOGIN_URL, client id "TwitterClientID" of the bundle,
// scope "read write"). The REST API's base address is the setting
// ZEMBLE_ORIN_TWITTER_API_URL (https, or http to the loopback host).
//
// Every answer reaches the main thread, never after destruction. The token is
// never logged or traced.
class HostTwitter {
public:
    struct Account {
        std::string username;
        std::string token;
    };
    // Access answers: granted or not, and the failure's reason (may be empty).
    using AccessHandler = std::function<void(bool granted, const std::string& reason)>;
    // A REST reply: whether one came, its status and body.
    using ReplyHandler = std::function<void(bool replied, int status, const std::string& body)>;

    static const char* const kConnectedKey;
    static const char* const kAccountKey;
    static const char* const kTokenKey;
    static constexpr long kTweetSeconds = 15;
    static constexpr long kRequestIdleSeconds = 40;
    static constexpr size_t kReplyLimit = 65536;

    // The settings store may be null (nothing is kept then).
    explicit HostTwitter(std::shared_ptr<HostUserDefaults> defaults);
    // Stops a sign-in and the requests under way (within 2 s); nothing is delivered afterwards.
    ~HostTwitter();
    HostTwitter(const HostTwitter&) = delete;
    HostTwitter& operator=(const HostTwitter&) = delete;

    // The REST API base ending in "/"; "" (one log line a run) when unset or refused.
    static std::string apiBase();
    // Whether tweets and follow checks can be made at all.
    static bool isAvailable() { return !apiBase().empty(); }

    // The accounts held (none or one).
    std::vector<Account> accounts() const;
    // With an account, granted at once; otherwise, when `maySignIn`, after the
    // browser sign-in (the account stored first); otherwise refused. Answered
    // on the main thread.
    void requestAccess(bool maySignIn, AccessHandler handler);

    // The flag "TwitterConnected" (absent reads false); set writes it at once.
    bool connectedFlag() const;
    void setConnectedFlag(bool connected);

    // GET API/1.1/friendships/show.json with the two screen names and the
    // account's bearer token (40 s idle bound).
    void showFriendship(const Account& account, const std::string& target, const std::string& source,
                        ReplyHandler handler);
    // POST API/1.1/statuses/update.json with "status" (15 s bound).
    void updateStatus(const Account& account, const std::string& status, ReplyHandler handler);

    // Reader of a friendship reply: "relationship" → "target" → "followed_by" is true.
    static bool followedBy(const std::string& body);
    // The form body of a status update.
    static std::string statusBody(const std::string& status);

private:
    void storeAccount(const Account& account);
    void deliverAccess(AccessHandler handler, bool granted, const std::string& reason);
    // Without an API address: no reply, on the main thread.
    void answerUnreplied(ReplyHandler handler);
    void exchange(const std::string& method, const std::string& url, const std::string& token,
                  const std::string& body, long idleSeconds, ReplyHandler handler);

    std::shared_ptr<HostUserDefaults> defaults_;
    std::unique_ptr<HostSocialLogin> login_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> requests_;
};
