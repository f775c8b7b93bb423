/*
 * Builds signed requests for the game's server, queues them on the shared HTTP utility and routes
 * each answer by the command in the address that was asked for. A GET goes through send(), which
 * keeps a Reply in replies_ until an answer or error arrives; the Reply then removes itself and
 * calls newResponse() or newError(). Statistics forms are queued without a Reply. A reward answer
 * is compared with the total kept in the configuration, credited at once, and shown later by
 * onTimer().
 */
#include "online/Networking.h"

#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Md5.h"
#include "core/SchedulerTime.h"
#include "core/SecretKey.h"
#include "core/StringUtils.h"
#include "bonus/BonusChecker.h"
#include "model/GameFlow.h"
#include "online/NetworkingDelegate.h"
#include "online/ServerAddress.h"
#include "platform/host/HostClock.h"
#include "resources/HttpForm.h"
#include "resources/Localization.h"
#include "resources/ofxHttpEventListener.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <atomic>

namespace networking_detail {

const char* const kRewardBoxText = "SERVER_REWARD_BONUS_MESSAGEBOX";

// Plain ranges are compared instead of calling isalnum(), so the result does not depend on the
// locale.
bool isUrlSafe(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A value of the query as it is when it is URL-safe; otherwise percent-encoded,
// with one log line per run (the value itself is not logged).
std::string queryValue(const std::string& value)
{
    // An empty value also passes, since all_of holds for an empty range; its parameter goes out
    // with nothing after the "=".
    if (std::all_of(value.begin(), value.end(), [](char c) { return isUrlSafe(static_cast<unsigned char>(c)); }))
        return value;
    // exchange() returns the previous value, so just one caller logs even when two threads get
    // here together.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
        ofLog(OF_LOG_WARNING, "%s", "server: a query value holds characters outside the URL-safe set; encoded");
    return urlEncode(value);
}

Config* config()
{
    return ScreenServices::config();
}

} // namespace networking_detail

using namespace networking_detail;

// The listener of one request: it remembers the address it asked for and
// hands the reply to the client, then is forgotten.
class Networking::Reply : public ofxHttpEventListener {
public:
    Reply(Networking* owner, std::string url) : owner_(owner), url_(std::move(url)) {}
    void newResponse(ofxHttpResponse& response) override
    {
        // forget() destroys this listener, so both members are copied first; reading them
        // afterwards would touch freed memory. Forgetting before reporting also means the
        // outstanding count no longer includes this request when the delegate is called.
        Networking* owner = owner_;
        const std::string url = url_;
        owner->forget(this);
        owner->newResponse(response, url);
    }
    void newError(ofxHttpResponse& response) override
    {
        Networking* owner = owner_;
        const std::string url = url_;
        owner->forget(this);
        owner->newError(response, url);
    }
    const std::string& url() const { return url_; }

private:
    Networking* owner_;
    std::string url_;
};

Networking::Networking(NetworkingDelegate* delegate) : delegate_(delegate), scriptUrl_(ServerAddress::scriptUrl())
{
    // rewardStep() credits the mana before the box appears, so the pack is marked as not needing
    // to be applied.
    rewardPack_.name = "serverreward";
    rewardPack_.needApply = false;
}

Networking::~Networking()
{
    endLiveness();
    // The stored pointer is only compared until it proves to be the scheduler in service. If the
    // services are gone or hold another scheduler, it is not followed.
    if (scheduledOn_ != nullptr) {
        ModelServices* services = ModelServices::instance();
        if (services != nullptr && services->getScheduler() == scheduledOn_)
            scheduledOn_->cancel(this);
    }
    // Requests still queued are dropped with the shared HTTP thread at quit;
    // their listeners go with this object, after that thread has stopped.
}

std::string Networking::commonQuery()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return std::string();
    // The game id and its variant are joined without a separator: "7" and "b" give "game_id=7b".
    // Encoding keeps a "&" or "=" inside a value from starting a new parameter.
    return "udid=" + queryValue(device->getUDID()) + "&version=" + queryValue(device->getVersion()) +
           "&platform=" + queryValue(device->getPlatform()) + "&store=" + queryValue(device->getStore()) +
           "&game_type=" + queryValue(device->getGameTypeName()) +
           "&game_id=" + queryValue(device->getGameID() + device->getGameVariant());
}

std::string Networking::signature(const std::string& text)
{
    return "&sig=" + md5Hex(text + SecretKey::value());
}

void Networking::send(const std::string& command, const std::string& parameters)
{
    // The parameters are appended directly, so they must be empty or begin with "&", as in
    // "?cmd=set_token&udid=...&store=...&token=...".
    const std::string text = "?cmd=" + command + "&" + commonQuery() + parameters;
    if (scriptUrl_.empty()) {
        // No server: nothing is sent; a configuration request ends as a
        // failed connection on the next frame.
        if (command == "get_config")
            failedConfigRequests_.fetch_add(1);
        // Other commands end here without a callback.
        return;
    }
    // The signature covers the text from "?cmd=" onward, not the server address in front of it.
    const std::string url = scriptUrl_ + text + signature(text);
    Reply* reply = nullptr;
    {
        // The listener is stored before the request is queued, so a quick reply finds it in the
        // list. Growth of the vector moves the unique_ptr, not the Reply, so the raw pointer stays
        // valid. The lock is released before the HTTP utility is called.
        std::lock_guard<std::mutex> guard(repliesLock_);
        replies_.push_back(std::make_unique<Reply>(this, url));
        reply = replies_.back().get();
    }
    httpUtils.addUrl(url, reply);
}

void Networking::forget(const Reply* reply)
{
    // Locals are destroyed in reverse order; declaring this one before the guard is what puts the
    // deletion after the unlock.
    std::unique_ptr<Reply> gone;
    std::lock_guard<std::mutex> guard(repliesLock_);
    auto it = std::find_if(replies_.begin(), replies_.end(),
                           [reply](const std::unique_ptr<Reply>& r) { return r.get() == reply; });
    if (it != replies_.end()) {
        gone = std::move(*it);
        replies_.erase(it);
    }
    // `gone` is deleted after the lock is released; its caller copied what it needs.
}

void Networking::update()
{
    // The count is taken and cleared in one step. If the delegate asks again from inside
    // newError(), that failure is counted afresh and waits for the next update() instead of
    // prolonging this loop.
    for (int pending = failedConfigRequests_.exchange(0); pending > 0; --pending) {
        ofxHttpResponse response;
        response.status = 400;
        // newError() looks only at the address, so this fragment is enough to match.
        newError(response, "?cmd=get_config");
    }
}

size_t Networking::getOutstandingCount() const
{
    std::lock_guard<std::mutex> guard(repliesLock_);
    return replies_.size();
}

void Networking::requestStartGame()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    std::string language;
    if (Localization* localization = Localization::instance())
        language = toUpper(localization->resolveLanguage(localization->getLanguage()));
    size_t progress = 0;
    if (GameFlow* flow = ScreenServices::gameFlow())
        progress = flow->getOpenedElementsMap().size();
    // Token, region and device description are encoded directly, so special characters in them do
    // not trigger the warning of queryValue(). A negative clock reading is sent as 0, and progress
    // is 0 without a game flow.
    std::string parameters = "&token=" + urlEncode(device->getPushToken()) + "&lang=" + queryValue(language) +
                             "&region=" + urlEncode(device->getRegion()) +
                             "&timestamp=" + std::to_string(std::max<int64_t>(0, HostClock::wallSeconds())) +
                             "&timezone=" + queryValue(device->getTimeZone()) + "&tags=" +
                             "&progress=" + std::to_string(progress) + "&device=" + urlEncode(device->getDeviceDesc()) +
                             "&scr=" + queryValue(device->getDeviceResolution());
    send("start_game", parameters);
}

void Networking::requestSetToken()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    // An empty token is sent too, as "&token=".
    send("set_token", "&token=" + urlEncode(device->getPushToken()));
}

void Networking::requestConfig()
{
    send("get_config", std::string());
}

void Networking::requestReward()
{
    ++rewardRequests_;
    send("reward", std::string());
}

void Networking::sendStatForm(const HttpForm& form)
{
    if (scriptUrl_.empty())
        return;
    // The caller's form stays unchanged. The signature is taken over its original action, which
    // must already hold every parameter, because commonQuery() is not added here.
    HttpForm copy = form;
    copy.action = scriptUrl_ + form.action + signature(form.action);
    httpUtils.addForm(copy);
}

void Networking::newResponse(const ofxHttpResponse& response, const std::string& requestUrl)
{
    if (response.status != 200)
        return;
    // The address is the one built by send(), so the command is at the head of its query. A
    // set_token reply matches no branch and is ignored.
    if (requestUrl.find("?cmd=get_config") != std::string::npos) {
        if (delegate_ != nullptr)
            delegate_->onConfigReceived(response.responseBody);
    } else if (requestUrl.find("?cmd=start_game") != std::string::npos) {
        if (delegate_ != nullptr)
            delegate_->onFeaturedReceived(response.responseBody);
    } else if (requestUrl.find("?cmd=reward") != std::string::npos) {
        // rewardStep() uses the configuration without a null check, so the check belongs here.
        if (config() != nullptr)
            rewardStep(response.responseBody);
    }
}

void Networking::newError(const ofxHttpResponse&, const std::string& requestUrl)
{
    // An empty text tells the delegate that the configuration request failed; errors of other
    // commands are dropped.
    if (requestUrl.find("?cmd=get_config") != std::string::npos && delegate_ != nullptr)
        delegate_->onConfigReceived(std::string());
}

// The server sends a running total, not an increment. With 100 stored and "150" received, 50 is
// credited, added to the amount to show and sent with the event, then 150 is stored. The same
// answer again grants nothing.
void Networking::rewardStep(const std::string& body)
{
    Config* settings = config();
    if (body.empty())
        return;
    // The total the server has granted so far, as a balance holds it (0 included).
    uint64_t total = 0;
    if (!BalanceAmount::readStored(body, total)) {
        BalanceAmount::logRefusal("server", "the reward answer", true);
        return;
    }
    const uint64_t stored = settings->getUInt(cfgkey::social_net_reward_mana_total);
    // A lower total neither takes mana back nor reduces the stored one.
    if (total <= stored)
        return;
    const uint64_t excess = total - stored;
    if (Commodity* mana = ScreenServices::commodity("mana"))
        mana->add(excess, false);
    // Rewards not shown yet add up: 30 waiting and 50 new make 80. The sum saturates and is capped
    // at the balance limit instead of wrapping round.
    const uint64_t pending =
        std::min(saturatingAdd(settings->getUInt(cfgkey::social_net_reward_mana_temp), excess), kBalanceLimit);
    settings->setString(cfgkey::social_net_reward_mana_temp, std::to_string(pending));
    if (pending != 0) {
        ModelServices* services = ModelServices::instance();
        if (SchedulerTime* scheduler = services != nullptr ? services->getScheduler() : nullptr) {
            // The box is left to onTimer(); the scheduler is remembered so that the destructor can
            // cancel the call.
            scheduler->schedule(this, 0, 0.0f);
            scheduledOn_ = scheduler;
        }
    }
    sendNamedEvent(kEventManaRewardReceived, EventValue(this), EventValue(static_cast<int64_t>(excess)));
    settings->setString(cfgkey::social_net_reward_mana_total, std::to_string(total));
}

void Networking::onTimer(const JTime&)
{
    Config* settings = config();
    if (settings == nullptr)
        return;
    // What the box shows was credited already; a stored value a balance
    // cannot hold is not shown (and not kept).
    uint64_t pending = 0;
    // An empty setting is not treated as a refused value and causes no log line.
    if (!BalanceAmount::readStored(settings->getString(cfgkey::social_net_reward_mana_temp), pending) &&
        !settings->getString(cfgkey::social_net_reward_mana_temp).empty()) {
        BalanceAmount::logRefusal("server", "the reward not yet shown", true);
        settings->setString(cfgkey::social_net_reward_mana_temp, "0");
        return;
    }
    BonusChecker* checker = BonusChecker::instance();
    // Without a checker the amount stays in the setting, and the next reward is added to it.
    if (pending == 0 || checker == nullptr)
        return;
    // The pack is a member used again for each box, so the previous item has to go first.
    rewardPack_.items.clear();
    BonusPackItem item;
    item.commodity = ScreenServices::commodity("mana");
    item.amount = static_cast<int64_t>(pending);
    item.showAmount = true;
    rewardPack_.items.push_back(item);
    checker->giveBonus(nullptr, &rewardPack_, kRewardBoxText, nullptr);
    // Cleared once handed over, so a later timer call does not show the same amount again.
    settings->setString(cfgkey::social_net_reward_mana_temp, "0");
}
