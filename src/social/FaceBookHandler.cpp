/*
 * Runs one social action at a time against the Graph address, as named by the action in the share
 * info. start picks the request, sendGraph sends it, and the answer comes back to newResponse or
 * newError, which report through complete and end with finish. A share without a token goes to the
 * device's login first; onConnected then starts the same action again. The token and user id live
 * in the config, where the login's two side requests update them through listeners of their own.
 */
#include "social/FaceBookHandler.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostStore.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "social/FBExtendListener.h"
#include "social/FBUserIdSaver.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace facebookhandler_detail {

// Our own application's secret; a build for another application sets its own.
const char* const kDefaultSecret = "5fcd2ad7068b980781e97f5a7d7c699d";
const char* const kNetwork = "facebook";

bool isHexSecret(const std::string& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

void networkEvent(const std::string& name)
{
    sendNamedEvent(name, EventValue(), EventValue(kNetwork));
}

void showBox(const std::string& text)
{
    if (WidgetServices* services = WidgetServices::instance())
        services->showMessageBox(nullptr, 0, text, "DISMISS", std::string());
}

} // namespace facebookhandler_detail

using namespace facebookhandler_detail;

FaceBookHandler::FaceBookHandler()
{
    httpUtils.setVerbose(false);
}

std::string FaceBookHandler::graphBase()
{
    // Worked out once, at the first call, so a later change of the environment has no effect and a
    // missing or refused address is logged a single time. An empty result makes sendGraph answer
    // with an error.
    static const std::string base = [] {
        const char* value = std::getenv("ZEMBLE_ORIN_GRAPH_URL");
        std::string url = value != nullptr ? value : "";
        if (url.empty()) {
            HostLog::line("facebook: no Graph address configured (ZEMBLE_ORIN_GRAPH_URL); its requests fail");
            return std::string();
        }
        const std::string why = HostStore::refusal(url);
        if (!why.empty()) {
            HostLog::line("facebook: Graph address refused (" + why + "); its requests fail");
            return std::string();
        }
        // Callers append paths such as "me/feed" directly, so the base has to end with a slash.
        if (url.back() != '/')
            url += '/';
        return url;
    }();
    return base;
}

std::string FaceBookHandler::applicationSecret()
{
    const char* value = std::getenv("ZEMBLE_ORIN_FACEBOOK_SECRET");
    if (value == nullptr || *value == '\0')
        return kDefaultSecret;
    if (!isHexSecret(value)) {
        HostLog::line("facebook: ZEMBLE_ORIN_FACEBOOK_SECRET is not 32 hexadecimal characters; the default is used");
        return kDefaultSecret;
    }
    return value;
}

std::string FaceBookHandler::token()
{
    Config* config = ScreenServices::config();
    return config != nullptr ? config->getString(cfgkey::social_net_FaceBookToken) : std::string();
}

// The listener is held as a raw pointer and must live until its answer. Without an address the
// error is queued and not delivered inside this call, so the caller can finish its own steps
// first; onConnected, for one, sends two requests in a row.
void FaceBookHandler::sendGraph(HttpForm form, const std::string& path, ofxHttpEventListener* listener)
{
    const std::string base = graphBase();
    if (base.empty()) {
        // A failed connection, answered on the main thread as any other.
        MainThreadQueue::instance().post([listener] {
            ofxHttpResponse response;
            response.status = 400;
            response.reasonForStatus = "no Graph address";
            listener->newError(response);
        });
        return;
    }
    form.action = base + path;
    form.listener = listener;
    httpUtils.addForm(form);
}

bool FaceBookHandler::isConnected()
{
    // Only the token decides; the stored user id may still be missing while its request runs.
    return !token().empty();
}

std::string FaceBookHandler::userName()
{
    Config* config = ScreenServices::config();
    return config != nullptr ? config->getString(cfgkey::social_net_FaceBookUser) : std::string();
}

void FaceBookHandler::start()
{
    const std::string& action = getShareInfo().action;
    if (action == "check_like")
        checkLike();
    else if (action == "opengraph")
        postOpenGraph();
    else if (action == "score")
        postScore();
    else
        SocialHandler::start();
}

void FaceBookHandler::share()
{
    // Returns without finish, because the action is still open: after the login onConnected calls
    // start again, and the second pass finds a token.
    if (!isConnected()) {
        if (Device* device = Device::instance())
            device->connectToFacebook(this);
        else
            loginFailed();
        return;
    }
    const ShareInfo& info = getShareInfo();
    HttpForm form;
    form.method = HttpForm::kFieldsInPostBody;
    form.addFormField("message", urlEncode(info.message));
    form.addFormField("picture", urlEncode(info.picture));
    form.addFormField("link", urlEncode(info.link));
    form.addFormField("access_token", token());
    sendGraph(std::move(form), "me/feed", this);
}

void FaceBookHandler::connect()
{
    if (isConnected()) {
        finish();
        return;
    }
    if (Device* device = Device::instance())
        device->connectToFacebook(this);
    else
        loginFailed();
}

// The message of the share info is JSON with an "action" and optional "params". For
// {"action":"a","params":{"b":"c"}} the form goes to "me/a" with the field b = c and the token.
// Unlike share, it opens no login: without a token it just ends.
void FaceBookHandler::postOpenGraph()
{
    if (!isConnected()) {
        finish();
        return;
    }
    Json json(getShareInfo().message);
    JsonNode action = json.get("action");
    // A missing, non-text or empty action would leave the path as a bare "me/", so nothing is
    // sent.
    if (action.isNull() || action.type() != JSON_STRING || action.asString().empty()) {
        finish();
        return;
    }
    HttpForm form;
    form.method = HttpForm::kFieldsInQuery | HttpForm::kFieldsInPostBody;
    JsonNode params = json.get("params");
    if (params.isObject()) {
        for (JsonNode member = params.firstChild(); !member.isNull(); member.next())
            form.addFormField(member.name(), urlEncode(member.asString()));
    }
    form.addFormField("access_token", token());
    sendGraph(std::move(form), "me/" + action.asString(), this);
}

// Like postOpenGraph it ends quietly without a token, so a score never brings up a login.
void FaceBookHandler::postScore()
{
    if (!isConnected()) {
        finish();
        return;
    }
    HttpForm form;
    form.method = HttpForm::kFieldsInQuery | HttpForm::kFieldsInPostBody;
    form.addFormField("score", getShareInfo().value);
    form.addFormField("access_token", token());
    sendGraph(std::move(form), "me/scores", this);
}

void FaceBookHandler::checkLike()
{
    const ShareInfo& info = getShareInfo();
    HttpForm form;
    form.method = HttpForm::kFieldsInQuery;
    // A message asks whether the player likes that page, which needs the token; without one the
    // link itself is looked up, with no token. likeRequest_ is set before sending because
    // judgeLike reads it to know which of the two answers it has.
    if (!info.message.empty()) {
        likeRequest_ = LikeRequest::PageLike;
        form.addFormField("access_token", token());
        sendGraph(std::move(form), "me/likes/" + urlEncode(info.message), this);
    } else {
        likeRequest_ = LikeRequest::PageObject;
        sendGraph(std::move(form), urlEncode(info.link), this);
    }
}

// The new token must already be in the config, as both requests read it through token(). They use
// kept listeners and not this handler, so their answers neither end the action nor need the
// handler to be alive.
void FaceBookHandler::onConnected()
{
    networkEvent("event_social_net_connection_success");
    HttpForm me;
    me.method = HttpForm::kFieldsInQuery;
    me.addFormField("access_token", token());
    sendGraph(std::move(me), "me", FBUserIdSaver::keep(std::make_unique<FBUserIdSaver>()));

    HttpForm exchange;
    exchange.method = HttpForm::kFieldsInPostBody;
    Config* config = ScreenServices::config();
    exchange.addFormField("access_token", token());
    exchange.addFormField("grant_type", "fb_exchange_token");
    exchange.addFormField("client_id",
                          config != nullptr ? config->getString(cfgkey::social_net_facebook_account_id) : std::string());
    exchange.addFormField("client_secret", applicationSecret());
    exchange.addFormField("fb_exchange_token", token());
    sendGraph(std::move(exchange), "oauth/access_token", FBUserIdSaver::keep(std::make_unique<FBExtendListener>()));

    // A login made on the way to another action, such as a share, goes on with that action now; a
    // plain "connect" is done at this point.
    if (getShareInfo().action != "connect") {
        start();
        return;
    }
    complete(0, std::string());
    finish();
}

void FaceBookHandler::loginFailed()
{
    // The events go out first, then disconnect replaces the share info, so the action that asked
    // for the login can no longer be read from it afterwards.
    sendConnectionFailure();
    disconnect();
    finish();
}

// Works on local data only and sends no request to the network. Clearing the token makes
// isConnected false. It does not call finish; that is left to the caller, as in loginFailed.
void FaceBookHandler::disconnect()
{
    ShareInfo info;
    info.network = kNetwork;
    info.action = "disconnect";
    setShareInfo(info);
    if (Config* config = ScreenServices::config()) {
        config->setString(cfgkey::social_net_FaceBookToken, std::string());
        config->setString(cfgkey::social_net_FaceBookUser, std::string());
        config->setInt(cfgkey::facebook_last_logout, HostClock::wallSeconds());
    }
    complete(0, "disconnected");
}

// Both events are sent because a failed login also means that no user id will come.
void FaceBookHandler::sendConnectionFailure()
{
    networkEvent("event_social_net_connection_fail");
    networkEvent("event_social_net_id_received_fail");
}

void FaceBookHandler::failAndEnd(const std::string& text)
{
    sendConnectionFailure();
    complete(1, text);
    finish();
}

void FaceBookHandler::judgeLike(const ofxHttpResponse& response)
{
    // A copy, because the verdict is written into value and stored back with setShareInfo before
    // complete reports it.
    ShareInfo info = getShareInfo();
    Json json(response.responseBody);
    if (likeRequest_ == LikeRequest::PageObject) {
        if (response.status != 200 || json.get("username").isNull()) {
            // Reported without the connection failure events that failAndEnd would send, since a
            // bad link says nothing about the login.
            complete(1, "invalid link");
        } else {
            info.value = "true";
            setShareInfo(info);
            complete(0, std::string());
        }
        finish();
        return;
    }
    if (response.status != 200) {
        if (response.status >= 400 && response.status <= 499) {
            // newError takes a non-const response, hence the copy. The action is "check_like"
            // here, so newError skips its share part and ends with the reason text.
            ofxHttpResponse copy = response;
            newError(copy);
        } else {
            failAndEnd("some error");
        }
        return;
    }
    // An empty "data" list gives "false" and a list with an entry gives "true". Both count as a
    // successful check, so callers must read value and not just the result.
    info.value = json.get("data").firstChild().isNull() ? "false" : "true";
    setShareInfo(info);
    complete(0, std::string());
    finish();
}

void FaceBookHandler::newResponse(ofxHttpResponse& response)
{
    // Comes before the status checks because judgeLike treats other statuses in its own way.
    if (getShareInfo().action == "check_like") {
        judgeLike(response);
        return;
    }
    if (response.status == 200) {
        complete(0, std::string());
        if (getShareInfo().action == "share") {
            showBox("FACEBOOK_SENT_SUCCESS");
            // AchievementsMng receives this event and runs its checker with the key "Follower".
            sendNamedEvent("event_check_achievement", EventValue(), EventValue("Follower"));
        }
        finish();
        return;
    }
    // A 404 goes to newError, where a share may still be saved by a new login; a 500 ends at once
    // with "some error".
    if (response.status >= 400 && response.status <= 499) {
        newError(response);
        return;
    }
    failAndEnd("some error");
}

void FaceBookHandler::newError(ofxHttpResponse& response)
{
    if (getShareInfo().action == "share") {
        Json json(response.responseBody);
        JsonNode code = json.get("error").get("code");
        // The network asks for a new login: once per request, then the share
        // fails as any other refusal.
        if (!code.isNull() && code.asInt() == 2500 && !loggedInAgain_) {
            loggedInAgain_ = true;
            if (Device* device = Device::instance()) {
                device->connectToFacebook(this);
                return;
            }
        }
        showBox("FACEBOOK_SENT_FAIL");
    }
    failAndEnd(response.reasonForStatus);
}
