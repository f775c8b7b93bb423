/*
 * Keeps one Twitter account in the user settings, obtains it through a browser sign-in when asked,
 * and sends two REST requests with its token. Each request runs on its own thread, and its result
 * is posted to the main thread queue. Posted answers carry a shared alive flag, which they check
 * before calling the handler, since they may still be queued when the object is gone. The
 * destructor clears that flag, raises the stop flag and joins the threads. The stored account and
 * the connected flag are separate: storing one does not change the other.
 */
#include "platform/host/HostTwitter.h"

#include "core/Json.h"
#include "core/Trace.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/HostCurl.h"
#include "platform/host/HostHttp.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostMail.h"
#include "platform/host/HostSocialLogin.h"
#include "platform/host/HostStore.h"
#include "platform/host/HostUserDefaults.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/host/PlistValue.h"

#include <cstdlib>
#include <utility>

const char* const HostTwitter::kConnectedKey = "TwitterConnected";
const char* const HostTwitter::kAccountKey = "TwitterAccount";
const char* const HostTwitter::kTokenKey = "TwitterToken";

HostTwitter::HostTwitter(std::shared_ptr<HostUserDefaults> defaults)
    : defaults_(std::move(defaults)), alive_(std::make_shared<std::atomic<bool>>(true))
{
}

HostTwitter::~HostTwitter()
{
    // The order matters. Clearing the flag first silences answers already queued, and the stop
    // flag then tells running exchanges to give up before the joins wait for them. The joins are
    // needed because the request threads use this object's stop flag.
    alive_->store(false);
    stop_.store(true);
    login_.reset();
    for (std::thread& thread : requests_)
        if (thread.joinable())
            thread.join();
}

std::string HostTwitter::apiBase()
{
    // Read at every use; a missing or refused address is logged once a run.
    static std::atomic<bool> told{false};
    const char* value = std::getenv("ZEMBLE_ORIN_TWITTER_API_URL");
    std::string url = value != nullptr ? value : "";
    const std::string why = url.empty() ? std::string() : HostStore::refusal(url);
    if (url.empty() || !why.empty()) {
        // The exchange returns the former value, so only the first caller logs, even when several
        // threads arrive together.
        if (!told.exchange(true))
            HostLog::line(url.empty() ? "twitter: no API address configured (ZEMBLE_ORIN_TWITTER_API_URL); Twitter is off"
                                      : "twitter: API address refused (" + why + "); Twitter is off");
        return std::string();
    }
    // Callers append paths such as "1.1/statuses/update.json" directly, so the base must end in a
    // slash.
    if (url.back() != '/')
        url += '/';
    return url;
}

std::vector<HostTwitter::Account> HostTwitter::accounts() const
{
    std::vector<Account> out;
    if (defaults_ == nullptr)
        return out;
    Account account;
    account.token = defaults_->value(kTokenKey).asText();
    account.username = defaults_->value(kAccountKey).asText();
    // The token alone decides whether there is an account. A stored name without a token counts as
    // none, while a token without a name still makes one.
    if (!account.token.empty())
        out.push_back(std::move(account));
    return out;
}

bool HostTwitter::connectedFlag() const
{
    return defaults_ != nullptr && defaults_->value(kConnectedKey).asBool();
}

void HostTwitter::setConnectedFlag(bool connected)
{
    if (defaults_ == nullptr)
        return;
    defaults_->setValue(kConnectedKey, PlistValue::boolean(connected));
    defaults_->synchronize();
}

void HostTwitter::storeAccount(const Account& account)
{
    if (defaults_ == nullptr)
        return;
    defaults_->setValue(kAccountKey, PlistValue::string(account.username));
    defaults_->setValue(kTokenKey, PlistValue::string(account.token));
    defaults_->synchronize();
}

void HostTwitter::deliverAccess(AccessHandler handler, bool granted, const std::string& reason)
{
    // The closure holds its own share of the flag and not the object, so it can find out that the
    // object is gone without touching it.
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    MainThreadQueue::instance().post([alive, handler = std::move(handler), granted, reason] {
        if (alive->load() && handler)
            handler(granted, reason);
    });
}

void HostTwitter::requestAccess(bool maySignIn, AccessHandler handler)
{
    // The rest works on the login member, which has no lock, so a call from another thread is
    // posted to the main thread and starts over there. The flag is checked before the object is
    // used.
    if (!MainThreadQueue::instance().isMainThread()) {
        std::shared_ptr<std::atomic<bool>> alive = alive_;
        MainThreadQueue::instance().post([this, alive, maySignIn, handler = std::move(handler)]() mutable {
            if (alive->load())
                requestAccess(maySignIn, std::move(handler));
        });
        return;
    }
    // A stored account wins over a sign-in: the browser is not opened even when maySignIn is true.
    if (!accounts().empty()) {
        deliverAccess(std::move(handler), true, std::string());
        return;
    }
    // Without a settings store a new account could not be kept, so the sign-in is not offered and
    // the answer is a refusal with no reason.
    if (!maySignIn || defaults_ == nullptr) {
        deliverAccess(std::move(handler), false, std::string());
        return;
    }
    // A new sign-in replaces one still waiting (which answers nothing).
    login_.reset();
    login_ = std::make_unique<HostSocialLogin>(
        HostSocialLogin::loginUrlFromSetting("ZEMBLE_ORIN_TWITTER_LOGIN_URL"),
        BundleInfo::main()->getString("TwitterClientID"), "read write",
        [this, handler = std::move(handler)](const HostSocialLogin::Outcome& outcome) {
            // The login delivers on the main thread and only while it exists.
            if (outcome.state == HostSocialLogin::State::Open) {
                // Stored before the handler is told, so a handler that asks for accounts() at once
                // finds the new one.
                storeAccount(Account{outcome.username, outcome.token});
                handler(true, std::string());
            } else {
                handler(false, std::string());
            }
        });
    login_->start();
}

// Gives the caller the same form of answer as a request that got no reply, with status 0, so it
// needs no separate path for a missing address.
void HostTwitter::answerUnreplied(ReplyHandler handler)
{
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    MainThreadQueue::instance().post([alive, handler = std::move(handler)] {
        if (alive->load() && handler)
            handler(false, 0, std::string());
    });
}

std::string HostTwitter::statusBody(const std::string& status)
{
    // In a form body a bare "&" would begin another field, so the text is percent-encoded before
    // it follows "status=".
    return "status=" + HostMail::percentEncode(status);
}

void HostTwitter::showFriendship(const Account& account, const std::string& target, const std::string& source,
                                 ReplyHandler handler)
{
    const std::string base = apiBase();
    if (base.empty()) {
        answerUnreplied(std::move(handler));
        return;
    }
    exchange("GET",
             base + "1.1/friendships/show.json?target_screen_name=" + HostMail::percentEncode(target) +
                 "&source_screen_name=" + HostMail::percentEncode(source),
             account.token, std::string(), kRequestIdleSeconds, std::move(handler));
}

void HostTwitter::updateStatus(const Account& account, const std::string& status, ReplyHandler handler)
{
    const std::string base = apiBase();
    if (base.empty()) {
        answerUnreplied(std::move(handler));
        return;
    }
    exchange("POST", base + "1.1/statuses/update.json", account.token, statusBody(status), kTweetSeconds,
             std::move(handler));
}

void HostTwitter::exchange(const std::string& method, const std::string& url, const std::string& token,
                           const std::string& body, long idleSeconds, ReplyHandler handler)
{
    HostHttpRequest request;
    request.method = method;
    request.url = url;
    request.idleSeconds = idleSeconds;
    // The token is reduced to a single line because a line break within it would end the header
    // and begin another.
    request.headers.push_back("Authorization: Bearer " + HostMail::singleLine(token));
    request.headers.push_back("Accept: application/json");
    if (method == "POST") {
        request.sendBody = true;
        request.body = body;
        request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    }
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    // The request and handler are copied or moved into the thread, since the caller's references
    // end with this call. The object itself is used only for its stop flag, which outlives the
    // thread thanks to the join in the destructor.
    requests_.emplace_back([this, alive, request, handler = std::move(handler)] {
        HostHttpReply reply = HostHttp::exchange(request, &stop_);
        // A stopped exchange leaves no trace line and posts nothing.
        if (stop_.load())
            return;
        Trace::write("http", request.method + " " + HostCurl::urlForLog(request.url) + " " +
                                 std::to_string(reply.status));
        // A reply over the limit counts as none, but its status is still passed on: 65,537 bytes
        // with status 200 arrive as replied false, status 200 and an empty text. The size must be
        // read here, before the body is moved out below.
        const bool replied = reply.replied && reply.body.size() <= kReplyLimit;
        const int status = reply.status;
        std::string text = replied ? std::move(reply.body) : std::string();
        MainThreadQueue::instance().post([alive, handler, replied, status, text = std::move(text)] {
            if (alive->load() && handler)
                handler(replied, status, text);
        });
    });
}

// Each level is checked before the next is read, so malformed JSON, a missing object or an
// oversized body all read as false.
bool HostTwitter::followedBy(const std::string& body)
{
    if (body.size() > kReplyLimit)
        return false;
    Json json(body);
    if (json.errorDescription() != nullptr)
        return false;
    JsonNode relationship = json.get("relationship");
    if (!relationship.isObject())
        return false;
    JsonNode target = relationship.get("target");
    if (!target.isObject())
        return false;
    JsonNode followed = target.get("followed_by");
    // Only a real JSON true counts; a number 1 or the string "true" gives false.
    return !followed.isNull() && followed.type() == JSON_BOOL && followed.asBool();
}
