// The named device queries that condition expressions read as "$device.NAME".
#include "core/Device.h"
#include "core/ServiceHooks.h"

#include <string>

namespace {

// The flag queries in the table go through this helper, so they share the spellings "true" and
// "false"; an expression that compares against "1" or "yes" will not match.
std::string deviceQueryFlag(bool value)
{
    return value ? "true" : "false";
}

// Takes a plain int rather than an enum, so values without a case can arrive here. An expression
// sees the word, not the number, and must compare with one of these upper-case spellings.
std::string deviceQueryDeviceType(int type)
{
    switch (type) {
    case Device::DEVICE_TYPE_PC: return "PC";
    case Device::DEVICE_TYPE_TABLET: return "TABLET";
    case Device::DEVICE_TYPE_PHONE: return "PHONE";
    // An unlisted type still gives non-empty text, so a comparison with "PC", "TABLET" or "PHONE"
    // simply fails.
    default: return "UNKNOWN";
    }
}

// The network is passed as lower-case text such as "facebook", and the table entries below must
// use the spelling the hooks expect.
bool socialNetworkConnected(const std::string& network)
{
    // The hooks are fetched on each call and not kept, so the answer follows whatever is installed
    // at the moment of the query.
    const ServiceHooks* hooks = ServiceHooks::instance();
    // The null test has to come first: && stops there, so without hooks the network counts as not
    // connected and nothing is dereferenced.
    return hooks != nullptr && hooks->isSocialNetworkConnected(network);
}

// The rewards platform's bridge answers through the program's hooks.
bool rewardsPlatformActive()
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    // Without hooks this is false, which makes the "isLootsieConnected" query read "false".
    return hooks != nullptr && hooks->isRewardsPlatformActive();
}

} // namespace

// Fills the table that maps a query name to the function answering it. Nothing is asked of the
// device here: each lambda runs when its query is read, so answers are current rather than fixed
// at construction. The keys are the text used in expressions, so renaming one breaks the
// expressions that use it. Several flags are derived: "hasGiftLink", "hasFullMarketLink" and
// "canReview" are "true" when the matching link is not empty, and "hasSocialNetwork" when the
// pointer is not null. "isDebugMode" is fixed at "false".
Device::Device()
{
    // Entries are captureless lambdas called on the process-wide object, so a
    // direct entry answers through the platform's implementation.
    queries_ = {
        {"getUDID", [](Device& d) { return d.getUDID(); }},
        {"getVersion", [](Device& d) { return d.getVersion(); }},
        {"getRevision", [](Device&) { return Device::getRevision(); }},
        {"getRegion", [](Device& d) { return d.getRegion(); }},
        {"getPlatform", [](Device& d) { return d.getPlatform(); }},
        {"getStore", [](Device& d) { return d.getStore(); }},
        {"getGameID", [](Device& d) { return d.getGameID(); }},
        {"getShortGameID", [](Device& d) { return d.getShortGameID(); }},
        {"getDeviceDesc", [](Device& d) { return d.getDeviceDesc(); }},
        {"getDeviceResolution", [](Device& d) { return d.getDeviceResolution(); }},
        {"getDeviceType", [](Device& d) { return deviceQueryDeviceType(d.getDeviceType()); }},
        {"getGameType", [](Device& d) { return d.getGameTypeName(); }},
        {"hasTwitterSupport", [](Device& d) { return deviceQueryFlag(d.hasTwitterSupport()); }},
        {"hasFacebookSupport", [](Device& d) { return deviceQueryFlag(d.hasFacebookSupport()); }},
        {"hasGooglePlusSupport", [](Device& d) { return deviceQueryFlag(d.hasGooglePlusSupport()); }},
        {"hasGiftLink", [](Device& d) { return deviceQueryFlag(!d.getGiftLink().empty()); }},
        {"hasLocalNotifications", [](Device& d) { return deviceQueryFlag(d.hasLocalNotifications()); }},
        {"hasFullMarketLink", [](Device& d) { return deviceQueryFlag(!d.getFullGameLink().empty()); }},
        {"hasInApp", [](Device& d) { return deviceQueryFlag(d.canMakePayments()); }},
        {"canSendMail", [](Device& d) { return deviceQueryFlag(d.canSendMail()); }},
        {"canSendHTMLMail", [](Device& d) { return deviceQueryFlag(d.canSendHTMLMail()); }},
        {"hasLeaderboard", [](Device& d) { return deviceQueryFlag(d.hasLeaderboard()); }},
        {"hasSocialNetwork", [](Device& d) { return deviceQueryFlag(d.getSocialNetwork() != nullptr); }},
        // The social manager answers through the program's hooks.
        {"isFacebookConnected", [](Device&) { return deviceQueryFlag(socialNetworkConnected("facebook")); }},
        {"isTwitterConnected", [](Device&) { return deviceQueryFlag(socialNetworkConnected("twitter")); }},
        {"isGooglePlusConnected", [](Device&) { return deviceQueryFlag(socialNetworkConnected("googleplus")); }},
        {"canReview", [](Device& d) { return deviceQueryFlag(!d.getReviewLink().empty()); }},
        {"hasInAppSupport", [](Device& d) { return deviceQueryFlag(d.hasInAppSupport()); }},
        {"hasNonConsumableInApps", [](Device& d) { return deviceQueryFlag(d.hasNonConsumableInApps()); }},
        {"hasFullscreenSupport", [](Device& d) { return deviceQueryFlag(d.hasFullscreenSupport()); }},
        {"hasSystemAchievementsScreen", [](Device& d) { return deviceQueryFlag(d.hasSystemAchievementsScreen()); }},
        {"hasSystemLeaderboardsScreen", [](Device& d) { return deviceQueryFlag(d.hasSystemLeaderboardsScreen()); }},
        {"remoteNotificationState",
         [](Device& d) {
             // This query has three answers, not two: "none" when remote notifications are not
             // supported, otherwise "true" or "false" for whether they are enabled. A test for
             // "false" therefore does not cover unsupported devices.
             return d.hasRemoteNotifications() ? deviceQueryFlag(d.areRemoteNotificationsEnabled())
                                               : std::string("none");
         }},
        {"getMarketLink", [](Device& d) { return d.getMarketLink(); }},
        {"getInviteImageUrl", [](Device& d) { return d.getInviteImageUrl(); }},
        {"getAllVantrelGamesLink", [](Device& d) { return d.getAllVantrelGamesLink(); }},
        {"getZOLink", [](Device& d) { return d.getZOLink(); }},
        {"getZVLink", [](Device& d) { return d.getZVLink(); }},
        {"getZTLink", [](Device& d) { return d.getZTLink(); }},
        {"getZPLink", [](Device& d) { return d.getZPLink(); }},
        {"getZMLink", [](Device& d) { return d.getZMLink(); }},
        {"getZOFreeLink", [](Device& d) { return d.getZOFreeLink(); }},
        {"getZVFreeLink", [](Device& d) { return d.getZVFreeLink(); }},
        {"getZTFreeLink", [](Device& d) { return d.getZTFreeLink(); }},
        {"getZPFreeLink", [](Device& d) { return d.getZPFreeLink(); }},
        {"getZMFreeLink", [](Device& d) { return d.getZMFreeLink(); }},
        {"isDebugMode", [](Device&) { return deviceQueryFlag(false); }},
        {"hasVideoAvail", [](Device& d) { return deviceQueryFlag(d.hasVideoAvail()); }},
        {"isNoAdsInappVisible", [](Device&) { return deviceQueryFlag(Device::isNoAdsInappVisible()); }},
        {"hasVibrationSupport", [](Device& d) { return deviceQueryFlag(d.hasVibrationSupport()); }},
        {"currGameIsOver", [](Device& d) { return deviceQueryFlag(d.isCurrentGameOver()); }},
        {"getTags",
         [](Device& d) {
             std::string tags;
             // The separator follows each tag, the last one included: tags "a" and "b" give "a, b,
             // ". An expression that compares the whole text must include that ending.
             for (const std::string& tag : d.tags_)
                 tags += tag + ", ";
             // With no tags the loop does not run and the answer is the empty string.
             return tags;
         }},
        {"isLootsieConnected", [](Device&) { return deviceQueryFlag(rewardsPlatformActive()); }},
        {"languagesNumber", [](Device& d) { return std::to_string(d.getLanguagesCount()); }},
    };
}
