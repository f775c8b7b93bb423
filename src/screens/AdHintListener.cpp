/*
 * Decides from held per-key states whether an ad hint may be offered, and credits the hint when an
 * ad return is reported. Checks and uses first lay the configured text over the held states, then
 * change the quantity: a check recharges it, a use takes one. Two events drive the rest. A
 * purchase stores its time in the config, which holds back offers for a configured interval, and
 * an ad return goes to the delegate or, without one, is passed on as another event.
 */
#include "screens/AdHintListener.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

#include <cmath>
#include <limits>

namespace {

// An integer member: a JSON integer, or a number with a fraction truncated;
// anything else reads 0.
int64_t adHintInteger(const JsonNode& node)
{
    if (node.type() == JSON_INT)
        return node.asInt();
    if (node.type() == JSON_FLOAT) {
        const double value = std::trunc(static_cast<double>(node.asFloat()));
        // The test is written as a negated range so that NaN fails it as well and reads 0.
        // Converting a value outside the target type would be undefined. Both limits are
        // exclusive; 3.9 gives 3 and -3.9 gives -3.
        if (!(value > static_cast<double>(std::numeric_limits<int32_t>::min()) &&
              value < static_cast<double>(std::numeric_limits<int32_t>::max())))
            return 0;
        return static_cast<int64_t>(value);
    }
    return 0;
}

bool adHintGameTypeAllows()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return false;
    switch (device->getGameType()) {
    case Device::GAME_TYPE_FREE:
    case Device::GAME_TYPE_FREESPRENT:
    case Device::GAME_TYPE_F2P:
    case Device::GAME_TYPE_SPRENT:
    case Device::GAME_TYPE_PAID:
        return true;
    // A game type not listed above gets no ad hints.
    default:
        return false;
    }
}

Commodity* adHintGood(const std::string& name)
{
    return ScreenServices::commodity(name);
}

} // namespace

AdHintListener& AdHintListener::instance()
{
    // Subscribing happens in the constructor, so events sent before the first call of instance are
    // missed.
    static AdHintListener listener;
    return listener;
}

AdHintListener::AdHintListener()
{
    subscribe(kEventReturn);
    subscribe(kEventInAppBuy);
}

void AdHintListener::loadConfig()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const std::string text = config->getString(cfgkey::ad_hints_config);
    // Without rules in the text the held states stay as they are.
    if (text.empty() || text == "{}")
        return;
    Json document(text);
    JsonNode key = document.firstChild();
    if (key.isNull())
        return;
    do {
        JsonNode member = key.firstChild();
        // In a do-while loop, continue jumps to the condition, so key.next() still advances.
        if (member.isNull())
            continue;
        do {
            // A key is held from its first member on.
            AdHintState& held = states_[key.name()];
            const std::string field = member.name();
            const int64_t value = adHintInteger(member);
            if (field == "enabled")
                held.enabled = value != 0;
            else if (field == "max_quantity")
                held.max_quantity = static_cast<int32_t>(value);
            else if (field == "quantity")
                held.quantity = static_cast<uint32_t>(value);
            else if (field == "resp_rate")
                held.resp_rate = static_cast<int32_t>(value);
            else if (field == "last_use_time")
                held.last_use_time = value != 0 ? value : commodityNow();
        } while (member.next());
    } while (key.next());
}

bool AdHintListener::isAdHintAvailable(const std::string& key)
{
    loadConfig();
    auto found = states_.find(key);
    if (found == states_.end())
        return false;
    AdHintState& state = found->second;
    const int64_t now = commodityNow();
    // One hint is added per full resp_rate elapsed: a rate of 60 and 150 elapsed give 2. A rate of
    // 0 means no recharge and also avoids dividing by zero.
    const int64_t added = state.resp_rate != 0 ? (now - state.last_use_time) / state.resp_rate : 0;
    // Formed in 64 bits, then capped as unsigned 32-bit numbers.
    const uint64_t sum = static_cast<uint64_t>(state.quantity) + static_cast<uint64_t>(added);
    // Read as unsigned, a max_quantity of -1 becomes 4294967295, in effect no limit. With quantity
    // 1 and 2 added, a cap of 5 leaves 3 and a cap of 2 leaves 2.
    const uint64_t cap = static_cast<uint32_t>(state.max_quantity);
    state.quantity = static_cast<uint32_t>(sum < cap ? sum : cap);

    bool allowed = adHintGameTypeAllows();
    if (allowed) {
        Config* config = ScreenServices::config();
        const uint64_t last = config != nullptr ? config->getUInt(cfgkey::last_inapp_time) : 0;
        const uint64_t pause = config != nullptr ? config->getUInt(cfgkey::ad_hint_inapp_inactive_interval) : 0;
        // Strictly greater: with an interval of 3600, an offer is still refused 3600 after the
        // purchase and allowed at 3601.
        allowed = static_cast<uint64_t>(now) - last > pause;
    }
    return state.enabled && state.quantity != 0 && allowed;
}

void AdHintListener::markUsed(const std::string& key)
{
    loadConfig();
    auto found = states_.find(key);
    if (found == states_.end())
        return;
    // The quantity is unsigned, so taking one from 0 would wrap to 4294967295. The use time below
    // is renewed even when nothing was left.
    if (found->second.quantity != 0)
        --found->second.quantity;
    found->second.last_use_time = commodityNow();
}

bool AdHintListener::onEvent(const Event& event)
{
    if (event.name == kEventInAppBuy) {
        if (Config* config = ScreenServices::config())
            config->setUInt(cfgkey::last_inapp_time, static_cast<uint64_t>(commodityNow()));
        return false;
    }
    if (event.name != kEventReturn || ScreenServices::config() == nullptr)
        return false;
    const char* data = event.data.text();
    // Building a string from a null pointer is undefined, so missing data becomes an empty tag.
    const std::string tag = data != nullptr ? data : "";
    HintDialogDelegate* delegate = delegate_.get();
    if (delegate == nullptr) {
        // Without a delegate the tag is only passed on; nothing is credited or marked used here.
        sendNamedEvent(kEventArtifactUseHint, EventValue(this), EventValue(tag));
        return true;
    }
    Commodity* good = adHintGood(tag);
    if (good == nullptr)
        return false;
    // The good and the held state are updated before the delegate is called, so it sees both in
    // their new state.
    good->add(1, false);
    markUsed(tag);
    // The fifth character is the digit: "hint3" gives '3' - '0' = 3. For a tag of another length
    // the good is credited without this call.
    if (tag.size() == 5)
        delegate->onHintChosen(tag[4] - '0');
    return true;
}

const AdHintState* AdHintListener::findState(const std::string& key) const
{
    // Does not read the config, so it shows the state as the last check or use left it. The
    // pointer stays valid until clear, since adding keys to a map does not move its entries.
    auto found = states_.find(key);
    return found != states_.end() ? &found->second : nullptr;
}

void AdHintListener::clear()
{
    states_.clear();
    delegate_.reset();
}
