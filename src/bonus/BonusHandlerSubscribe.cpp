/*
 * Asks the game server whether this device's identifier has subscribed and turns the reply into a
 * check result. onAction opens the mail that carries the identifier; check sends the same
 * identifier in a web form and does not wait for the reply. That arrives at a PendingCheck, which
 * passes it to answer, where the result callback is called. Handler and PendingCheck share the
 * alive_ flag, so a reply that comes after the handler's end is dropped.
 */
#include "bonus/BonusHandlerSubscribe.h"

#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "online/ServerAddress.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpEventListener.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One check waiting for the server: the form's listener. Kept in a list of
// the process until its answer, so it outlives a handler that goes first.
class PendingCheck : public ofxHttpEventListener {
public:
    PendingCheck(BonusHandlerSubscribe* owner, std::shared_ptr<bool> alive, std::string key,
                 BonusHandler::CheckResult result)
        : owner_(owner), alive_(std::move(alive)), key_(std::move(key)), result_(std::move(result))
    {
    }
    void newResponse(ofxHttpResponse& response) override { finish(response.status, response.responseBody); }
    void newError(ofxHttpResponse& response) override { finish(0, response.reasonForStatus); }
    bool isDone() const { return done_; }

private:
    void finish(int status, const std::string& body)
    {
        // The first outcome counts and later ones are ignored, so the callback runs at most once
        // per check.
        if (done_)
            return;
        done_ = true;
        if (alive_ != nullptr && *alive_)
            owner_->answer(key_, result_, status, body);
    }

    BonusHandlerSubscribe* owner_;
    std::shared_ptr<bool> alive_;
    std::string key_;
    BonusHandler::CheckResult result_;
    bool done_ = false;
};

std::vector<std::unique_ptr<PendingCheck>>& pendingChecks()
{
    // Owns the listeners, as the form gets a bare pointer. Each sits in its own unique_ptr, so
    // growth of the vector does not change the address the form holds.
    static std::vector<std::unique_ptr<PendingCheck>> checks;
    return checks;
}

// Drops the checks that have had their answer.
void dropAnswered()
{
    // Done at the start of a check and not in finish, where an entry would delete itself while its
    // own method runs.
    std::erase_if(pendingChecks(), [](const std::unique_ptr<PendingCheck>& check) { return check->isDone(); });
}

} // namespace

BonusHandlerSubscribe::BonusHandlerSubscribe() : alive_(std::make_shared<bool>(true)) {}

BonusHandlerSubscribe::~BonusHandlerSubscribe()
{
    *alive_ = false;
}

void BonusHandlerSubscribe::load(Json& description)
{
    std::shared_ptr<BonusPack> registered = ScreenServices::bonusPack(description.get("id").asString());
    if (registered == nullptr) {
        bonusPack_.reset();
        return;
    }
    // A copy, so that the default stat set below does not reach the registered pack.
    bonusPack_ = std::make_unique<BonusPack>(*registered);
    if (bonusPack_->stat.empty())
        bonusPack_->stat = "subscribe";
}

BonusPack* BonusHandlerSubscribe::getBonusPack(bool)
{
    return bonusPack_.get();
}

void BonusHandlerSubscribe::onAction(const std::string& key)
{
    if (BonusChecker* checker = BonusChecker::instance()) {
        checker->setBonusState(key, 1, false);
        checker->startListening();
    }
    // The mail's text is the identifier in braces, {abc} for abc.
    Device* device = Device::instance();
    Config* config = ScreenServices::config();
    if (device != nullptr && config != nullptr)
        device->sendMail(config->getString(cfgkey::offer_subscribe_email), "Subscribe", "{" + device->getUDID() + "}");
}

void BonusHandlerSubscribe::check(const std::string& key, CheckResult result)
{
    dropAnswered();
    const std::string script = ServerAddress::scriptUrl();
    if (script.empty()) {
        ofLog(OF_LOG_NOTICE, "subscription: no game server; the subscription is not checked");
        result(key, 1, "no server", this);
        return;
    }
    Device* device = Device::instance();
    const std::string udid = device != nullptr ? device->getUDID() : std::string();
    // The callback is moved away here and must not be used below. The entry has to be in the list
    // before the form is sent, since the form's listener points to it.
    pendingChecks().push_back(std::make_unique<PendingCheck>(this, alive_, key, std::move(result)));
    HttpForm form;
    form.method = 0;
    form.action = script + "?cmd=check_email&udid=" + urlEncode(udid);
    form.name = "check_email";
    form.listener = pendingChecks().back().get();
    httpUtils.addForm(form);
}

void BonusHandlerSubscribe::answer(const std::string& key, const CheckResult& result, int status,
                                   const std::string& body)
{
    Config* config = ScreenServices::config();
    // The text tells the cases apart: status 404 gives "404", a failed request gives its reason,
    // and a body of "0" with status 200 gives "200".
    if (status != 200 || body == "0") {
        // Not subscribed yet, or no usable answer: asked again later.
        result(key, 1, status == 0 ? body : std::to_string(status), this);
        return;
    }
    int code = 0;
    std::string text;
    // Read before the flag is set below: the first confirmed subscription gives 0 and earns the
    // pack, a repeated one gives -1, so the pack is not paid twice.
    if (config != nullptr && config->getBool(cfgkey::offer_subscribe)) {
        code = -1;
        text = "greed is very bad";
    }
    if (config != nullptr)
        config->setBool(cfgkey::offer_subscribe, true);
    if (BonusChecker* checker = BonusChecker::instance())
        checker->setBonusState(key, 2, true);
    result(key, code, text, this);
}
