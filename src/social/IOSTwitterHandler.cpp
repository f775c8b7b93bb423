/*
 * Carries out Twitter requests through asynchronous calls to an account store. start() sends
 * "check_follow" to its own check and leaves other actions to the base class. Connecting takes two
 * access requests in a row, then sets the connected flag, completes with 0 and finishes. Sharing
 * gives a composer two callbacks, one that sends the status and one that closes the composer. In
 * the connect and follow paths a failure calls finish() without complete(), so no result is
 * reported.
 */
#include "social/IOSTwitterHandler.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/ServiceHooks.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostTwitter.h"
#include "platform/host/HostTwitterComposer.h"
#include "platform/host/HostUserDefaults.h"
#include "screens/ScreenServices.h"
#include "social/IOSTwitter.h"
#include "ui/WidgetServices.h"

#include <utility>

namespace twitterhandler_detail {

const char* const kTwitterNetwork = "twitter";

// Callers set 1 before the composer opens or access is asked for again, and 0 once that has
// answered, so the two calls must stay paired. Without hooks nothing happens.
void twitterLostFocusType(unsigned type)
{
    if (ServiceHooks* hooks = ServiceHooks::instance())
        hooks->setLostFocusType(type);
}

void twitterBox(const std::string& text)
{
    if (WidgetServices* services = WidgetServices::instance())
        services->showMessageBox(nullptr, 0, text, "DISMISS", std::string());
}

} // namespace twitterhandler_detail

using namespace twitterhandler_detail;

IOSTwitterHandler::IOSTwitterHandler() : twitter_(std::make_unique<IOSTwitter>())
{
    twitter_->setTwitterHandler(this);
}

IOSTwitterHandler::~IOSTwitterHandler() = default;

HostTwitter& IOSTwitterHandler::accountStore()
{
    if (accountStore_ == nullptr) {
        const ServiceHooks* hooks = ServiceHooks::instance();
        const std::string path = hooks != nullptr ? hooks->getDocumentsPath(HostUserDefaults::kFileName) : std::string();
        // Without hooks, or with an empty path, the store is made with a null defaults file. It is
        // kept either way, so a path that becomes known later is not picked up.
        accountStore_ = std::make_unique<HostTwitter>(path.empty() ? nullptr : HostUserDefaults::forFile(path));
    }
    return *accountStore_;
}

std::string IOSTwitterHandler::screenNameFromAddress(const std::string& address)
{
    if (address.find('/') == std::string::npos)
        return std::string();
    size_t end = address.size();
    // Trailing slashes are skipped so that the last non-empty part counts. For "host/name//" end
    // drops from 11 to 9, the search from 8 finds the slash at 4, and substr(5, 4) gives "name".
    // "name/" has no slash before its end and gives an empty string, as does "//", where end
    // reaches 0.
    while (end > 0 && address[end - 1] == '/')
        --end;
    const size_t slash = address.rfind('/', end == 0 ? 0 : end - 1);
    if (end == 0 || slash == std::string::npos)
        return std::string();
    return address.substr(slash + 1, end - slash - 1);
}

bool IOSTwitterHandler::isConnected()
{
    return accountStore().connectedFlag();
}

std::string IOSTwitterHandler::userName()
{
    // The first non-empty name is kept for the life of the handler, so a later change of account
    // does not show here. While there is no account the store is asked again on each call.
    if (userName_.empty()) {
        const std::vector<HostTwitter::Account> accounts = accountStore().accounts();
        if (!accounts.empty())
            userName_ = accounts.front().username;
    }
    return userName_;
}

void IOSTwitterHandler::start()
{
    if (getShareInfo().action == "check_follow")
        checkFollow();
    else
        SocialHandler::start();
}

void IOSTwitterHandler::share()
{
    const ShareInfo& info = getShareInfo();
    // Sends with the first account in the store. done is called on the path without an account
    // too, so the composer gets its answer in both cases.
    auto sender = [this](const std::string& status, std::function<void(bool)> done) {
        const std::vector<HostTwitter::Account> accounts = accountStore().accounts();
        if (accounts.empty()) {
            HostLog::line("twitter: no account to tweet with");
            done(false);
            return;
        }
        accountStore().updateStatus(accounts.front(), status,
                                    [done](bool replied, int code, const std::string&) {
                                        // Both a reply and a code from 200 to 299 are needed: 200
                                        // counts as sent, 403 is logged as refused, and without a
                                        // reply the code is not looked at.
                                        const bool sent = replied && code >= 200 && code <= 299;
                                        if (!sent)
                                            HostLog::line(replied ? "twitter: the tweet was refused (status " +
                                                                        std::to_string(code) + ")"
                                                                  : std::string("twitter: the tweet got no answer"));
                                        done(sent);
                                    });
    };
    auto completion = [this](int result) {
        twitterLostFocusType(0);
        if (result == 1)
            if (ScreenServices* services = ScreenServices::instance())
                services->showMessageBoxNoParent(nullptr, 0, "TWITTER_SENT_SUCCESS", "DISMISS", std::string());
        // Posted instead of called directly, so this callback can return before the composer that
        // runs it is taken down. The close also ends the request, which is why finish() is not
        // called here.
        twitter_->closeTweetControllerOnMainThread();
    };
    // The picture is not part of a tweet.
    twitter_->setTweetComposeViewController(
        std::make_unique<HostTwitterComposer>(info.message, info.link, std::move(sender), std::move(completion)));
    twitterLostFocusType(1);
    twitter_->openTweetControllerOnMainThread();
}

void IOSTwitterHandler::connect()
{
    // Passing true allows a sign-in. A refusal ends the request without a message, while granted
    // access with no account tells the player to log in.
    accountStore().requestAccess(true, [this](bool granted, const std::string&) {
        if (!granted) {
            finish();
            return;
        }
        if (accountStore().accounts().empty()) {
            twitterBox("TWITTER_PLEASE_LOGIN");
            finish();
            return;
        }
        twitterLostFocusType(1);
        askAgain();
    });
}

void IOSTwitterHandler::askAgain()
{
    accountStore().requestAccess(false, [this](bool granted, const std::string& reason) {
        // Reset before the outcome is tested, so a refusal undoes the 1 set by connect() just as a
        // grant does.
        twitterLostFocusType(0);
        if (!granted) {
            // The reason given by the store comes first; the general text is used only when that
            // is empty.
            twitterBox(reason.empty() ? std::string("TWITTER_PLEASE_ALLOW") : reason);
            finish();
            return;
        }
        sendNamedEvent("event_social_net_connection_success", EventValue(), EventValue(kTwitterNetwork));
        onConnected();
    });
}

void IOSTwitterHandler::onConnected()
{
    // The flag is set before complete(), so code that reacts to the result already finds
    // isConnected() true.
    accountStore().setConnectedFlag(true);
    complete(0, std::string());
    finish();
}

void IOSTwitterHandler::disconnect()
{
    accountStore().setConnectedFlag(false);
    // A fresh ShareInfo replaces the stored one, so the completion speaks of a "twitter"
    // "disconnect" and carries no fields of an earlier request. The cached userName_ stays.
    ShareInfo info;
    info.network = kTwitterNetwork;
    info.action = "disconnect";
    setShareInfo(info);
    complete(0, std::string());
}

void IOSTwitterHandler::checkFollow()
{
    // The check never signs in: without a kept account access is refused.
    accountStore().requestAccess(false, [this](bool granted, const std::string&) {
        const std::vector<HostTwitter::Account> accounts = accountStore().accounts();
        if (!granted || accounts.empty()) {
            finish();
            return;
        }
        Config* config = ScreenServices::config();
        const std::string target =
            screenNameFromAddress(config != nullptr ? config->getString(cfgkey::social_net_twitter_account) : "");
        // A missing config or an address without "/" leaves no name to ask about, so the check
        // ends before any network call.
        if (target.empty()) {
            finish();
            return;
        }
        accountStore().showFriendship(accounts.front(), target, accounts.front().username,
                                      [this](bool replied, int, const std::string& body) {
                                          if (!replied || body.empty()) {
                                              finish();
                                              return;
                                          }
                                          // The request's info is copied and only value changed,
                                          // so the listener gets its own action and network back
                                          // along with "true" or "false".
                                          ShareInfo info = getShareInfo();
                                          info.value = HostTwitter::followedBy(body) ? "true" : "false";
                                          setShareInfo(info);
                                          complete(0, std::string());
                                          finish();
                                      });
    });
}
