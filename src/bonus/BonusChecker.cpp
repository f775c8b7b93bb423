/*
 * Turns events into checks, grants and boxes for rewards that lie outside normal play. After
 * `startListening` has loaded the entries and subscribed, `onEvent` walks the waiting custom
 * bonuses, then handles whatever else the event means: counters, invitations, the daily box or a
 * social connection. A check answers through a callback, perhaps at once or much later, and a pass
 * leads through `onCheckPassed` to `giveBonus`, which builds the reward box, queues it and applies
 * the pack. Finished keys and closed boxes are merely marked at first and deleted on a later pass,
 * because the code that reports them may still be running on those objects.
 */
#include "bonus/BonusChecker.h"

#include "ads/RewardsPlatformScreen.h"
#include "bonus/BonusHandler.h"
#include "bonus/BonusPack.h"
#include "bonus/DailyBonus.h"
#include "bonus/MessageBoxDailyBonus.h"
#include "bonus/OfferBoxKeeper.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/StringUtils.h"
#include "model/GameFlow.h"
#include "model/ProgressCounts.h"
#include "platform/host/HostClock.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "social/GameSocialNetwork.h"
#include "social/MessageBoxFacebookGreeting.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <limits>

namespace {

BonusChecker* gBonusChecker = nullptr;
// Kept per process and outside the checker, so a second checker does not repeat an invitation.
// They are not written to the configuration; `resetInvitationsShown` clears them.
bool gFacebookInvitationShown = false;
bool gGooglePlusInvitationShown = false;

// Seconds after a logout before a connect bonus is offered again.
constexpr uint64_t kConnectBonusPause = 604800;
// Seconds before a handler's check that did not pass is asked again.
constexpr uint64_t kHandlerRetrySeconds = 60;

// The numbered keys with this prefix hold the JSON descriptions. The same key with "_state" or
// "_last_use" appended holds the progress that `setBonusState` writes.
const char* const kCustomBonusPrefix = "shop_bonus_";

// The application return has no branch of its own in `onEvent`; it is listed so that returning to
// the game gives the custom bonuses another walk.
const std::vector<std::string>& checkerEvents()
{
    static const std::vector<std::string> names = {
        kEventLayoutDidChange,    kEventElementReaction,  kEventElementDiscovered,
        kEventForceCheckBonus,    kEventDailyBonusReceive, kEventSocialNetConnectionSuccess,
        kEventApplicationReturn,
    };
    return names;
}

// Clock for the custom bonuses: add times, retry times and last use. A negative time becomes 0,
// since the cast to unsigned would otherwise turn it into a huge one.
uint64_t checkerFrameTime()
{
    return static_cast<uint64_t>(std::max<int64_t>(0, ScreenServices::currentTime()));
}

// Clock for whatever is compared across runs of the game: the daily counters and the logout
// pauses. Do not mix its values with those of `checkerFrameTime`.
uint64_t checkerWallTime()
{
    return static_cast<uint64_t>(std::max<int64_t>(0, HostClock::wallSeconds()));
}

CommodityManager* checkerRegistry()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getCommodityManager() : nullptr;
}

std::string checkerStore()
{
    Device* device = Device::instance();
    return device != nullptr ? device->getStore() : std::string();
}

// Event values carry 32 bits while pack amounts have 64, so an amount is cut to the nearest limit
// instead of wrapping: 3000000000 is reported as 2147483647.
int32_t checkerClampAmount(int64_t amount)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

BonusChecker* BonusChecker::instance()
{
    return gBonusChecker;
}

BonusChecker::BonusChecker() : oneShowingBoxes_(std::make_unique<OfferBoxKeeper>())
{
    if (gBonusChecker == nullptr)
        gBonusChecker = this;
}

BonusChecker::~BonusChecker()
{
    // The liveness ends before anything is torn down: the callbacks given out in
    // `checkCustomBonus` hold the token themselves and test it before they touch this object.
    endLiveness();
    unsubscribeAll();
    // A further checker made while one was set never became the instance, so its end must not
    // clear the pointer to the first.
    if (gBonusChecker == this)
        gBonusChecker = nullptr;
    dailyBonusBox_.reset();
    facebookInvitation_.reset();
    googlePlusInvitation_.reset();
    rewardBoxes_.clear();
    handlers_.clear();
    customBonuses_.clear();
    oneShowingBoxes_.reset();
}

JMessageBox* BonusChecker::keepBox(std::unique_ptr<JMessageBox> box)
{
    return oneShowingBoxes_->keep(std::move(box));
}

size_t BonusChecker::getKeptBoxCount() const
{
    return oneShowingBoxes_->count();
}

void BonusChecker::resetInvitationsShown()
{
    gFacebookInvitationShown = false;
    gGooglePlusInvitationShown = false;
}

// ------------------------------------------------------------------ custom bonuses

void BonusChecker::startListening()
{
    // Loading comes first, so the entries and their add time are in place when the first event
    // arrives.
    reloadCustomBonuses();
    for (const std::string& name : checkerEvents())
        subscribe(name);
}

bool BonusChecker::reloadCustomBonuses()
{
    for (auto it = customBonuses_.begin(); it != customBonuses_.end();) {
        // An entry waiting for a social answer stays, because `onCheckPassed` will look up its key
        // and description when the answer comes. The others are dropped and built again from the
        // configuration, which picks up changed descriptions and leaves out bonuses no longer in
        // state "check".
        if (it->second.state != CustomBonusEntry::kWaiting)
            it = customBonuses_.erase(it);
        else
            ++it;
    }
    Config* config = ScreenServices::config();
    if (config != nullptr) {
        std::vector<std::string> keys;
        config->getNumberedKeys(keys, kCustomBonusPrefix);
        for (const std::string& key : keys) {
            if (config->getString(key + "_state") == "check")
                addCustomBonus(key, config->getString(key));
        }
    }
    return !customBonuses_.empty();
}

void BonusChecker::addCustomBonus(const std::string& key, const std::string& value)
{
    const uint64_t now = checkerFrameTime();
    auto found = customBonuses_.find(key);
    if (found == customBonuses_.end()) {
        CustomBonusEntry entry;
        entry.description = std::make_unique<Json>(value);
        // A description that does not parse stays in the map as a null root. Its type then matches
        // no branch of `checkCustomBonus`, so the entry is passed over at each walk.
        if (entry.description->root().isNull())
            ofLog(OF_LOG_WARNING, "bonus checker: the description of %s does not parse; it is never checked",
                  key.c_str());
        entry.addTime = now;
        found = customBonuses_.emplace(key, std::move(entry)).first;
        // `onEvent` compares this with the current time and holds back ordinary walks until the
        // clock has moved past the latest addition.
        lastAddTime_ = std::max(lastAddTime_, now);
    }
    // This also applies to an entry that survived the reload while waiting: it keeps its old
    // description and add time but may be checked again.
    found->second.state = CustomBonusEntry::kIdle;
}

void BonusChecker::setBonusState(const std::string& key, int state, bool setLastUse)
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const std::string stateKey = key + "_state";
    const std::string lastUseKey = key + "_last_use";
    // The state is stored as text, and `reloadCustomBonuses` accepts "check" alone, so both the
    // empty and the "completed" state keep a bonus from being loaded. Numbers other than 0, 1 and
    // 2 change nothing.
    if (state == 0) {
        config->setString(stateKey, "");
        config->setUInt(lastUseKey, 0);
    } else if (state == 1) {
        config->setString(stateKey, "check");
    } else if (state == 2) {
        config->setString(stateKey, "completed");
        if (setLastUse)
            config->setUInt(lastUseKey, checkerFrameTime());
    }
}

void BonusChecker::walkCustomBonuses(const std::string* forcedClass)
{
    const uint64_t now = checkerFrameTime();
    // Keys first: a check may grant, reload or answer at once.
    std::vector<std::string> keys;
    for (const auto& [key, entry] : customBonuses_)
        keys.push_back(key);
    for (const std::string& key : keys) {
        auto found = customBonuses_.find(key);
        if (found == customBonuses_.end())
            continue;
        CustomBonusEntry& entry = found->second;
        // For a handler check the add time holds the moment the retry is allowed. A check begun at
        // 100 stores 160; at 160 the entry is still held, at 161 it is idle again. Entries waiting
        // for a social answer are not released here.
        if (entry.state == CustomBonusEntry::kChecking && entry.addTime < now)
            entry.state = CustomBonusEntry::kIdle;
        // A forced class narrows the walk but does not override the state: an entry whose check is
        // still in flight is skipped by the next test even if its class matches.
        if (forcedClass != nullptr && entry.description->get("class").asString() != *forcedClass)
            continue;
        if (entry.state != CustomBonusEntry::kIdle)
            continue;
        // A posted social request ends the walk, so at most one goes out per walk. Handler checks
        // return false and let the walk go on to the next key.
        if (checkCustomBonus(key, entry))
            break;
    }
}

bool BonusChecker::checkCustomBonus(const std::string& key, CustomBonusEntry& entry)
{
    const std::string type = entry.description->get("type").asString();
    if (type == "facebook" || type == "twitter") {
        // Without a connection the entry stays idle, so a later walk tries it again once the
        // player has connected.
        if (!SocialManager::instance().isConnected(type)) {
            stopIfEmpty();
            return false;
        }
        ShareInfo info;
        info.network = type;
        info.action = type == "facebook" ? "check_like" : "check_follow";
        Device* device = Device::instance();
        info.picture = device != nullptr ? device->getLink(entry.description->get("uri").asString()) : std::string();
        // The key travels in the tag, the one thing by which `onSocialCheckResult` finds the bonus
        // again.
        info.tag = key;
        // Set before the post, because the answer may come while `post` is still running.
        entry.state = CustomBonusEntry::kWaiting;
        std::shared_ptr<const bool> alive = livenessToken();
        SocialManager::instance().post(info, [this, alive](const ShareInfo& answer, int status, const std::string&) {
            if (*alive)
                onSocialCheckResult(answer, status);
        });
        return true;
    }
    if (type != "custom")
        return false;
    // The factory hands over a bare pointer; `handlers_` takes ownership a few lines below. With
    // an unknown class the entry is still idle, so the next walk asks the factory again.
    BonusHandler* handler = im::Factory::create<BonusHandler>(entry.description->get("class").asString());
    if (handler == nullptr)
        return false;
    // One check per key in flight; one that does not pass is asked again a minute later.
    entry.state = CustomBonusEntry::kChecking;
    entry.addTime = checkerFrameTime() + kHandlerRetrySeconds;
    // The handler is stored before `load` and `check` so that it lives on when the answer comes
    // later than this call.
    handlers_.emplace(handler, std::unique_ptr<BonusHandler>(handler));
    handler->load(*entry.description);
    std::shared_ptr<const bool> alive = livenessToken();
    // Checks can nest, since an answer given at once may grant a bonus and set off another walk.
    // The outer handler is put back afterwards, so each level recognises its own.
    BonusHandler* outer = checking_;
    checking_ = handler;
    checkingAnswered_ = false;
    handler->check(key, [this, alive](const std::string& k, int result, const std::string& text, BonusHandler* h) {
        if (*alive)
            onHandlerCheckResult(k, result, text, h);
    });
    bool answered = checkingAnswered_;
    checking_ = outer;
    checkingAnswered_ = false;
    // The answer came inside `check`, where `deleteHandler` could only raise the flag. Now that
    // `check` has returned, the handler can go.
    if (answered)
        handlers_.erase(handler);
    return false;
}

void BonusChecker::deleteHandler(BonusHandler* handler)
{
    // Erasing the handler here would destroy an object whose `check` is still on the stack, so
    // `checkCustomBonus` is left to do it. A handler that answers later is erased directly.
    if (handler == checking_) {
        checkingAnswered_ = true;
        return;
    }
    handlers_.erase(handler);
}

void BonusChecker::onSocialCheckResult(const ShareInfo& info, int status)
{
    // Two things must hold: the request itself succeeded (status 0) and the network's answer is
    // "true". A successful request with any other value counts as a failed check.
    if (status == 0 && info.value == "true")
        onCheckPassed(info.tag, nullptr);
    else
        onCheckFailed(info.tag);
}

void BonusChecker::onHandlerCheckResult(const std::string& key, int result, const std::string& /*text*/,
                                        BonusHandler* handler)
{
    // 0 passes and a positive result fails. A negative one does neither, but its handler is still
    // deleted, and the entry can be asked again after the retry time.
    if (result == 0)
        onCheckPassed(key, handler);
    else if (result > 0)
        onCheckFailed(key);
    deleteHandler(handler);
}

void BonusChecker::onCheckFailed(const std::string& /*key*/)
{
    stopIfEmpty();
}

void BonusChecker::onCheckPassed(const std::string& key, BonusHandler* handler)
{
    auto found = customBonuses_.find(key);
    if (found == customBonuses_.end())
        return;
    Json& description = *found->second.description;
    const std::string type = description.get("type").asString();
    // Holds a registry pack for the whole method, because `pack` is a bare pointer. A handler's
    // pack is used without such a hold, so the handler must outlive the grant;
    // `onHandlerCheckResult` deletes it last.
    std::shared_ptr<BonusPack> registered;
    BonusPack* pack = nullptr;
    std::string textKey;
    if (handler != nullptr) {
        pack = handler->getBonusPack(false);
        textKey = handler->getMessageBoxText();
    } else {
        CommodityManager* registry = checkerRegistry();
        registered = registry != nullptr ? registry->getBonusPack(description.get("id").asString()) : nullptr;
        pack = registered.get();
        // The text key follows from the type: "facebook" gives SHOP_BONUS_MESSAGEBOX_FACEBOOK.
        textKey = "SHOP_BONUS_MESSAGEBOX_" + toUpper(type);
    }
    // Must come before `giveBonus`, which copies the pack into the box; set later, the network
    // name would be missing from the copy.
    if ((type == "facebook" || type == "twitter") && pack != nullptr)
        pack->stat = type;
    setBonusState(key, 2, true);
    giveBonus(nullptr, pack, textKey, nullptr);
    // Erasing is left to `onEvent`: this may run inside `walkCustomBonuses` and
    // `checkCustomBonus`, which hold references to the entry.
    removals_.push_back(key);
    stopIfEmpty();
}

void BonusChecker::stopIfEmpty()
{
    if (customBonuses_.empty())
        unsubscribe(kEventLayoutDidChange);
}

// ------------------------------------------------------------------ events

bool BonusChecker::onEvent(const Event& event)
{
    const uint64_t now = checkerFrameTime();
    std::string forcedClass;
    // A forced check skips the wait for the clock. With a text it concerns the bonuses of that
    // class; without one it covers all classes.
    bool forced = event.name == kEventForceCheckBonus;
    bool hasForcedClass = false;
    if (forced && event.data.text() != nullptr) {
        forcedClass = event.data.text();
        hasForcedClass = true;
    }
    if (lastAddTime_ < now || forced)
        walkCustomBonuses(hasForcedClass ? &forcedClass : nullptr);
    std::vector<std::string> removals;
    // Taken after the walk, so a bonus whose handler passed it during this very walk is erased by
    // the same event.
    removals.swap(removals_);
    for (const std::string& key : removals)
        customBonuses_.erase(key);

    Config* config = ScreenServices::config();
    if (event.name == kEventElementReaction) {
        if (config != nullptr)
            config->setUInt("db_last_reaction", checkerWallTime());
    } else if (event.name == kEventElementDiscovered) {
        if (config != nullptr)
            config->setUInt("db_last_element_open", checkerWallTime());
    } else if (event.name == kEventLayoutDidChange) {
        if (Layout* layout = event.data.object<Layout>()) {
            showInvitations(*layout);
            // Intermediate layouts can still bring an invitation, but the daily box waits for a
            // layout that is not intermediate.
            if (!layout->isIntermediate())
                showDailyBonusIfDue();
        }
    } else if (event.name == kEventDailyBonusReceive) {
        onDailyBonusReceived();
    } else if (event.name == kEventSocialNetConnectionSuccess) {
        if (event.data.text() != nullptr)
            onConnectionSuccess(event.data.text());
    }
    return false;
}

// ------------------------------------------------------------------ invitations and connections

bool BonusChecker::isFacebookConnectBonusAvailable()
{
    Config* config = ScreenServices::config();
    if (config == nullptr || config->getBool("social_net_config_hidden") || !config->getBool("facebook_login_enable"))
        return false;
    Device* device = Device::instance();
    // The difference must exceed the pause: after a logout at 1000000 the bonus is back at
    // 1604801, not at 1604800. A stored logout time of 0 leaves the whole wall time as the
    // difference, which passes.
    return device != nullptr && device->hasFacebookSupport() &&
           checkerWallTime() - config->getUInt("facebook_last_logout") > kConnectBonusPause;
}

bool BonusChecker::isGooglePlusConnectBonusAvailable()
{
    Config* config = ScreenServices::config();
    if (config == nullptr || config->getBool("social_net_config_hidden") ||
        !config->getBool("social_net_google_plus_login_enable"))
        return false;
    Device* device = Device::instance();
    GameSocialNetwork* network = device != nullptr ? device->getSocialNetwork() : nullptr;
    // Unlike the Facebook test, this one also requires that the player is not signed in on the
    // device.
    if (network == nullptr || network->isSignedIn())
        return false;
    return checkerWallTime() - config->getUInt("social_net_google_plus_logout_time") > kConnectBonusPause;
}

void BonusChecker::showInvitations(const Layout& layout)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Config* config = ScreenServices::config();
    if (flow == nullptr || config == nullptr)
        return;
    const int32_t progress = flow->getProgress().getMainGame();
    // The stored value is unsigned, so it is capped at the signed maximum before the cast; a
    // larger one would turn negative and let the invitation through.
    if (static_cast<int64_t>(progress) <
        static_cast<int64_t>(std::min<uint64_t>(config->getUInt("social_net_messagebox_game_progress_next_show"),
                                                std::numeric_limits<int64_t>::max())))
        return;
    const std::string& name = layout.getLayoutName();
    if (name == "MainMenu" || name == kRewardsPlatformScreen)
        return;
    SocialManager& social = SocialManager::instance();
    // The progress limit was tested once above, so both invitations can be queued in the same call
    // even though the first moves the limit on.
    if (!gGooglePlusInvitationShown && isGooglePlusConnectBonusAvailable() && !social.isConnected("googleplus"))
        showGooglePlusInvitation(progress);
    if (!gFacebookInvitationShown && isFacebookConnectBonusAvailable() && !social.isConnected("facebook"))
        showFacebookInvitation(progress);
}

void BonusChecker::showFacebookInvitation(int32_t progress)
{
    facebookInvitation_ =
        std::make_unique<MessageBoxFacebookGreeting>("message_box/message_box_connect_facebook.xml");
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(facebookInvitation_.get(), facebookInvitation_.get(), 0, "", "", "");
    gFacebookInvitationShown = true;
    // The next invitation waits for further progress: with 40 elements and a threshold of 10 the
    // limit becomes 50, so 49 is still refused and 50 passes. Both networks share this limit.
    if (Config* config = ScreenServices::config())
        config->setInt("social_net_messagebox_game_progress_next_show",
                       static_cast<int64_t>(config->getUInt("social_net_messagebox_game_progress_threshold")) +
                           progress);
}

void BonusChecker::showGooglePlusInvitation(int32_t progress)
{
    googlePlusInvitation_ =
        std::make_unique<MessageBoxFacebookGreeting>("message_box/message_box_connect_googleplus.xml");
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(googlePlusInvitation_.get(), googlePlusInvitation_.get(), 0, "", "", "");
    gGooglePlusInvitationShown = true;
    if (Config* config = ScreenServices::config())
        config->setInt("social_net_messagebox_game_progress_next_show",
                       static_cast<int64_t>(config->getUInt("social_net_messagebox_game_progress_threshold")) +
                           progress);
}

void BonusChecker::onConnectionSuccess(const std::string& network)
{
    sendNamedEvent(kEventStatSocialNetConnected, EventValue(), EventValue(network));
    CommodityManager* registry = checkerRegistry();
    if (network == "facebook" && isFacebookConnectBonusAvailable()) {
        if (CommodityManager::PackPtr pack = registry != nullptr ? registry->getBonusPack("facebook_login") : nullptr)
            giveBonus(nullptr, pack.get(), "MESSAGEBOX_FB_CONNECT_REWARD", nullptr);
        // The achievement depends on the store and the available connect bonus, not on whether a
        // pack was found and granted.
        if (toLower(checkerStore()).find("steam") != std::string::npos)
            sendNamedEvent(kEventCheckAchievement, EventValue(this), EventValue("Follower"));
    } else if (network == "googleplus" && isGooglePlusConnectBonusAvailable()) {
        if (CommodityManager::PackPtr pack = registry != nullptr ? registry->getBonusPack("googleplus_login") : nullptr)
            giveBonus(nullptr, pack.get(), "MESSAGEBOX_GP_CONNECT_REWARD", nullptr);
    }
}

// ------------------------------------------------------------------ the daily bonus

void BonusChecker::showDailyBonusIfDue()
{
    // A box queued or shown keeps its plan: no check, no new plan, no new box.
    if (dailyBonusBoxOpen_)
        return;
    int day = checkDailyBonus();
    if (day < 1)
        return;
    CommodityManager* registry = checkerRegistry();
    CommodityManager::PackPtr pack = registry != nullptr ? registry->pickRandomBonusPack(day, false) : nullptr;
    if (pack == nullptr)
        return;
    // Replacing the pointer deletes the previous daily box. That is allowed here because the open
    // flag is false, so the old box has closed or was never queued.
    dailyBonusBox_ = std::make_unique<MessageBoxDailyBonus>(MessageBoxDailyBonus::kDefaultLayoutFile);
    // The day shown is the one of the chosen pack, not the day that was asked for.
    dailyBonusBox_->setDay(pack->day);
    ScreenServices* services = ScreenServices::instance();
    // The flag is set only if the box was really queued. Otherwise it stays false and the next
    // suitable layout change tries again.
    if (services != nullptr && services->fillMessageBox(dailyBonusBox_.get(), this, 0, "", "", "") != nullptr)
        dailyBonusBoxOpen_ = true;
}

void BonusChecker::onDailyBonusReceived()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const uint64_t first = config->getUInt("db_first");
    const uint64_t next = config->getUInt("db_next");
    const uint64_t day = config->getUInt("db_current_day");
    // A first time of 0 means that no daily bonus has been received yet. In a running series the
    // day goes up by one and returns to 1 after `kDailyBonusDays`, and the next due time grows
    // from the previous due time, not from the moment of receipt.
    if (first != 0) {
        config->setUInt("db_current_day", day + 1 > static_cast<uint64_t>(kDailyBonusDays) ? 1 : day + 1);
        config->setUInt("db_next", next + kDailyBonusSpacing);
    } else {
        const uint64_t now = checkerWallTime();
        config->setUInt("db_first", now);
        // Day 1 has just been received, so the series goes on with day 2.
        config->setUInt("db_current_day", 2);
        config->setUInt("db_next", now + kDailyBonusSpacing);
    }
    config->save();
}

// ------------------------------------------------------------------ granting

void BonusChecker::giveBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                             DialogDelegate* delegate)
{
    // With both packs present the statistics describe the bonus, not the purchase. Without mana in
    // the counted pack nothing is sent.
    const BonusPack* counted = bonus != nullptr ? bonus : purchased;
    if (counted != nullptr && counted->getAmount("mana") != 0) {
        std::string json = counted->toJson();
        if (json.empty())
            json = "unknown_bonus";
        sendNamedEvent(kEventCommonSendStatCstring, EventValue("STAT_MANA_REWARD_RECEIVED"), EventValue(json));
    }
    // Boxes closed earlier are deleted here, at the next grant, since `dialogDidClose` runs while
    // the box is still making its call. Until then they count in `getRewardBoxCount`.
    for (auto it = rewardBoxes_.begin(); it != rewardBoxes_.end();) {
        if (it->second.closed)
            it = rewardBoxes_.erase(it);
        else
            ++it;
    }
    auto box = std::make_unique<ShopBonusMessageBox>(std::string());
    ShopBonusMessageBox* shown = box.get();
    RewardBox record;
    record.box = std::move(box);
    record.delegate.reset(delegate);
    // Stored before it is filled and shown, so the dialog callbacks find the record. Moving the
    // owner does not move the box, so `shown` stays valid as key and pointer.
    rewardBoxes_.emplace(shown, std::move(record));
    fillRewardBox(*shown, purchased, bonus, textKey);
    if (ScreenServices* services = ScreenServices::instance())
        services->fillMessageBox(shown, this, 0, "", "DISMISS", "");
    // The pack is applied when the box is queued, not when the player closes it. What gets applied
    // is the box's own copy, with any bonus goods merged in.
    if (shown->bonusPack != nullptr && shown->bonusPack->needApply)
        shown->bonusPack->apply(shown->paid);
}

void BonusChecker::fillRewardBox(ShopBonusMessageBox& box, const BonusPack* purchased, const BonusPack* bonus,
                                 const std::string& textKey)
{
    const std::string store = toUpper(checkerStore());
    std::string prefix;
    if (purchased != nullptr) {
        box.unlimited = purchased->name == "mana_unlimited";
        // The store name was put into upper case above, so the comparison ignores how it is
        // spelled. For this store an unlimited purchase sets the flag and leaves the current
        // layout before the reward box is queued.
        if (store == "DORVEX" && box.unlimited) {
            if (Config* config = ScreenServices::config())
                config->setBool("dorvex_inapp_disable", true);
            CommandDispatcher::instance().dispatch(Command("layout", {"back"}, ""));
        }
        box.bonusPack = std::make_unique<BonusPack>(*purchased);
        box.paid = true;
        if (bonus != nullptr) {
            // The goods are merged into the box's copy, so the caller's packs stay as they are.
            // Buying 500 mana with a bonus of 200 gives one item of 700; a commodity the purchase
            // lacks is appended as its own item.
            std::vector<BonusPackItem>& items = box.bonusPack->items;
            for (const BonusPackItem& item : bonus->items) {
                bool merged = false;
                for (BonusPackItem& own : items) {
                    if (own.commodity == item.commodity) {
                        own.amount += item.amount;
                        merged = true;
                    }
                }
                if (!merged)
                    items.push_back(item);
                // Reports the bonus share alone, 200 in the example above, not the merged sum.
                if (item.commodity != nullptr && item.commodity->getName() == "mana")
                    sendNamedEvent(kEventManaBonusReceived, EventValue(&box),
                                   EventValue(checkerClampAmount(item.amount)));
            }
        }
    } else {
        box.unlimited = false;
        if (bonus != nullptr) {
            box.bonusPack = std::make_unique<BonusPack>(*bonus);
            // Only a bonus granted without a purchase puts its header, on a line of its own,
            // before the message.
            if (!bonus->header.empty())
                prefix = bonus->header + "\n";
            box.paid = false;
            int64_t mana = box.bonusPack->getAmount("mana");
            if (mana >= 1)
                sendNamedEvent(kEventManaBonusReceived, EventValue(&box), EventValue(checkerClampAmount(mana)));
        }
    }
    box.messageText = prefix + ScreenServices::text(textKey);
}

// ------------------------------------------------------------------ dialogs

void BonusChecker::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    // A dialog of another kind casts to null, which is never a key of the map, so the daily box
    // and other dialogs end here.
    auto found = rewardBoxes_.find(dynamic_cast<ShopBonusMessageBox*>(dialog));
    if (found == rewardBoxes_.end())
        return;
    if (DialogDelegate* delegate = found->second.delegate.get())
        delegate->dialogWillShow(dialog, tag);
}

void BonusChecker::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    // The daily box is not deleted, as it is still inside its own call. Clearing the flag lets
    // `showDailyBonusIfDue` replace it later.
    if (dialog != nullptr && dialog == dailyBonusBox_.get()) {
        dailyBonusBoxOpen_ = false;
        return;
    }
    auto found = rewardBoxes_.find(dynamic_cast<ShopBonusMessageBox*>(dialog));
    if (found == rewardBoxes_.end())
        return;
    if (DialogDelegate* delegate = found->second.delegate.get())
        delegate->dialogDidClose(dialog, tag);
    // The caller may have granted again meanwhile: look the box up anew.
    found = rewardBoxes_.find(dynamic_cast<ShopBonusMessageBox*>(dialog));
    if (found != rewardBoxes_.end())
        found->second.closed = true;
}
