/*
 * Turns the reminder file, the game state and the string tables into local notifications. load
 * fills the texts and intervals, cancelAll arms the plan, and schedule runs three planners: one
 * for packages and elements, one for hints, one for light. The planners pass their texts through
 * scheduleAt, which shifts the delay into daytime and hands the reminder to the device. Text and
 * button label are picked as a pair of string keys that share a suffix wherever possible.
 */
#include "online/LocalNotificationManager.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/XmlUtils.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/LogicGame.h"
#include "model/LogicReactionInfo.h"
#include "platform/host/HostClock.h"
#include "resources/Localization.h"
#include "resources/TextEscapes.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityHint.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>

namespace localnotify_detail {

constexpr int64_t kNoon = 12 * 3600;
constexpr int64_t kDay = 24 * 3600;

// Splits the two recharge planners: these types get the light notice, the others the hint notices,
// so a game never plans both.
bool isLightGameType(int type)
{
    return type == 16 || type == 32 || type == 48;
}

bool isOpen(Game* game)
{
    return game != nullptr && game->isUnlocked() && !game->isCompleted();
}

std::string randomKey(const std::string& prefix)
{
    Localization* texts = Localization::instance();
    return texts != nullptr ? texts->randomKeyWithPrefix(prefix) : std::string();
}

// The text of a key; the key itself when missing, or empty with `emptyWhenMissing`.
std::string localized(const std::string& key, bool emptyWhenMissing = false)
{
    Localization* texts = Localization::instance();
    if (texts == nullptr)
        return emptyWhenMissing ? std::string() : key;
    return texts->getString(key, emptyWhenMissing ? 1 : 0);
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace localnotify_detail

using namespace localnotify_detail;

void LocalNotificationManager::load(const std::string& path)
{
    // Cleared before reading, so a failed load does not leave the lists of an earlier one.
    entries_.clear();
    elementEntries_.clear();
    intervals_.clear();
    Device* device = Device::instance();
    std::string text;
    TiXmlDocument document;
    if (device == nullptr || !device->readResource(path, text) || !xmlParseDocument(document, text, path) ||
        document.RootElement() == nullptr || std::string(document.RootElement()->Value()) != "Notifications") {
        ofLog(OF_LOG_WARNING, "Reminders: \"%s\" could not be read; no interval reminders", path.c_str());
        return;
    }
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* interval = root->FirstChildElement("Interval"); interval != nullptr;
         interval = interval->NextSiblingElement("Interval")) {
        const std::string value = xmlAttrString(interval, "value", "");
        // Only plain digits pass: "3600" is kept, while "-5" or "3 600" is skipped without
        // dropping the other intervals.
        bool ok = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        const unsigned long seconds = ok ? parseULong(value, ok) : 0;
        if (ok)
            intervals_.push_back(seconds);
    }
    for (const TiXmlElement* episode = root->FirstChildElement("Episode"); episode != nullptr;
         episode = episode->NextSiblingElement("Episode")) {
        const std::string name = xmlAttrString(episode, "name", "");
        if (name.empty())
            continue;
        // A filled "element" attribute marks the name as a discovered element, which
        // scheduleEpisodeNotifications looks up among the opened elements.
        if (!xmlAttrString(episode, "element", "").empty())
            elementEntries_.push_back(name);
        // Created even if no usable text follows, so readers also check for an empty list. Two
        // episodes of the same name add to one list.
        std::vector<NotificationText>& entry = entries_[name];
        for (const TiXmlElement* note = episode->FirstChildElement("Notification"); note != nullptr;
             note = note->NextSiblingElement("Notification")) {
            NotificationText item{xmlAttrString(note, "text", ""), xmlAttrString(note, "action", "")};
            if (!item.text.empty() && !item.action.empty())
                entry.push_back(item);
        }
    }
}

void LocalNotificationManager::cancelAll()
{
    if (Device* device = Device::instance())
        device->cancelLocalNotifications();
    armed_ = true;
}

void LocalNotificationManager::schedule()
{
    if (!armed_)
        return;
    Config* config = ScreenServices::config();
    if (config != nullptr && config->getBool(cfgkey::options_notifications)) {
        scheduleEpisodeNotifications();
        scheduleHintNotifications();
        schedulePentagramNotification();
        if (IZembleGame* game = IZembleGame::getCurrent())
            game->afterNotificationPlan();
    }
    // Disarmed even when the option is off: switching it on later plans nothing until cancelAll
    // has run again.
    armed_ = false;
}

// Early times move to noon of the same day, late ones to the next noon. A reminder due at 09:30
// has d = 34200 and gains 9000 seconds; one due at 23:00 has d = 82800 and gains 3600 + 43200 =
// 46800. 21:59 stays, 22:00 moves. If the local time cannot be found, the delay is returned
// unchanged.
uint64_t LocalNotificationManager::daytimeDelay(int64_t now, uint64_t delay)
{
    const time_t at = static_cast<time_t>(now + static_cast<int64_t>(delay));
    struct tm local {};
    if (localtime_r(&at, &local) == nullptr)
        return delay;
    const int64_t d = 3600 * local.tm_hour + 60 * local.tm_min + local.tm_sec;
    if (local.tm_hour < 12)
        return delay + static_cast<uint64_t>(kNoon - d);
    if (local.tm_hour >= 22)
        return delay + static_cast<uint64_t>(kDay - d + kNoon);
    return delay;
}

void LocalNotificationManager::scheduleAt(const std::string& body, const std::string& action, uint64_t delay)
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    if (body.empty()) {
        ofLog(OF_LOG_WARNING, "%s", "Reminders: a reminder without text is not scheduled");
        return;
    }
    // The cap comes after the daytime shift, because the shift can still enlarge the delay and the
    // device call takes an unsigned int.
    const uint64_t moved = daytimeDelay(HostClock::wallSeconds(), delay);
    device->scheduleLocalNotification(body, action, moved > UINT_MAX ? UINT_MAX : static_cast<unsigned>(moved));
}

void LocalNotificationManager::scheduleEpisodeNotifications()
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    const std::set<std::string> names = flow->getLogicGame().getPackageNames();
    // Starts from all packages; the loops below take out the main chain and whatever is not open,
    // which leaves the open side packages.
    std::set<std::string> candidates(names.begin(), names.end());
    const std::vector<std::string> chain = flow->getLogicGame().getChain(flow->getEpisodeToPlay(), true);
    std::string current;
    for (const std::string& package : chain) {
        candidates.erase(package);
        // The first open package in chain order is the one the player is on.
        if (current.empty() && isOpen(flow->getGame(package)))
            current = package;
    }
    for (auto it = candidates.begin(); it != candidates.end();)
        it = isOpen(flow->getGame(*it)) ? std::next(it) : candidates.erase(it);
    const std::string first = chain.empty() ? std::string() : chain.front();
    if (!current.empty()) {
        // The entry "0" holds the texts for a player still at the start: on the first chain
        // package with progress 3 it is chosen, from 6 on the package's own name is.
        if (current != first)
            candidates.insert(current);
        else if (flow->getGame(current)->getProgress(false, false).first < 6)
            candidates.insert("0");
        else
            candidates.insert(current);
    }
    const Game::ElementMap& discovered = flow->getOpenedElementsMap();
    for (const std::string& element : elementEntries_)
        if (discovered.count(element) != 0)
            candidates.insert(element);
    // Nothing is lost by leaving here: a current package would have put at least one candidate in.
    if (candidates.empty())
        return;

    std::vector<std::string> keys;
    for (const std::string& candidate : candidates) {
        auto entry = entries_.find(candidate);
        // Names without texts are dropped before the draw, so they cannot use up an interval.
        if (entry != entries_.end() && !entry->second.empty())
            keys.push_back(candidate);
    }
    if (!keys.empty()) {
        for (uint64_t interval : intervals_) {
            // Drawn anew for each interval, so one key may come up several times.
            const std::string& key = keys[static_cast<size_t>(rand()) % keys.size()];
            // "0" is not a package name, so its words come from the first chain package.
            const std::string package = key == "0" ? first : key;
            const std::pair<std::string, std::string> texts = composeText(key, collectReactionWords(package));
            if (!texts.first.empty() && !texts.second.empty())
                scheduleAt(texts.first, texts.second, interval);
        }
    }
    if (!current.empty()) {
        // One more reminder falls at a random time from 1 hour to just under 23 hours (3600 +
        // 79200 = 82800 seconds), before the daytime shift. A draw of 1073741824 is half the range
        // and gives 3600 + 39600 = 43200.
        const uint64_t delay = 3600 + static_cast<uint64_t>(79200.0 * rand() / 2147483648.0);
        const std::pair<std::string, std::string> texts = composeText("0", collectReactionWords(current));
        scheduleAt(texts.first, texts.second, delay);
    }
}

std::vector<std::string> LocalNotificationManager::collectReactionWords(const std::string& package)
{
    std::vector<std::string> words;
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(package) : nullptr;
    if (game == nullptr)
        return words;
    LogicReactionInfo reaction = game->getHintReaction();
    // A reaction lacking either side cannot fill the placeholders, so another one is tried.
    if (reaction.getSources().isEmpty() || reaction.getResults().isEmpty())
        reaction = game->getAnyHintReaction();
    // The order matters: composeText numbers its placeholders by position in this list.
    for (const std::string& name : reaction.getSources())
        words.push_back(name);
    for (const std::string& name : reaction.getResults())
        words.push_back(name);
    return words;
}

std::pair<std::string, std::string> LocalNotificationManager::composeText(const std::string& key,
                                                                          const std::vector<std::string>& words)
{
    auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.empty())
        return {};
    const NotificationText& chosen = entry->second[static_cast<size_t>(rand()) % entry->second.size()];
    const std::string& textPrefix = chosen.text;
    const std::string& actionPrefix = chosen.action;
    std::string textKey = randomKey(textPrefix);
    std::string actionKey;
    if (!textKey.empty()) {
        // Carries the suffix over so that label and text belong together: prefixes "T" and "A"
        // with the drawn key "T_2" give "A_2".
        actionKey = actionPrefix + textKey.substr(textPrefix.size());
    } else {
        textKey = textPrefix;
        actionKey = randomKey(actionPrefix);
        if (actionKey.empty())
            actionKey = actionPrefix;
    }
    // Asks for an empty string when the key is missing, since the key itself would look like a
    // valid label and hide the fallback below.
    std::string action = localized(actionKey, true);
    if (action.empty()) {
        actionKey = randomKey(actionPrefix);
        if (actionKey.empty())
            actionKey = "CONFIRM_NOTIFY_DEFAULT";
        action = localized(actionKey);
    }
    std::string body = localized(textKey);
    // Counts from 1. Past the end it gives an empty string, so an unused placeholder vanishes from
    // the body.
    auto word = [&words](size_t n) { return n <= words.size() ? removeBarCharacters(localized(words[n - 1])) : ""; };
    for (size_t n = 1; n <= 5; ++n)
        replaceAll(body, "{" + std::to_string(n) + "}", word(n));
    // Words three to five count as the results: a, b, c, d turn "{res}" into "c, d".
    std::string results;
    for (size_t n = 3; n <= 5 && n <= words.size(); ++n)
        results += (results.empty() ? "" : ", ") + word(n);
    replaceAll(body, "{res}", results);
    return {body, action};
}

void LocalNotificationManager::scheduleHintNotifications()
{
    Device* device = Device::instance();
    if (device == nullptr || isLightGameType(device->getGameType()))
        return;
    const int64_t now = HostClock::wallSeconds();
    for (int n = 1; n <= 3; ++n) {
        auto* hint = dynamic_cast<CommodityHint*>(ScreenServices::commodity("hint" + std::to_string(n)));
        if (hint == nullptr)
            continue;
        const uint64_t ready = hint->getNextRechargeTime();
        // Also keeps the unsigned subtraction below from wrapping. A hint ready at 5000 with now
        // at 4400 gets a delay of 600.
        if (static_cast<int64_t>(ready) <= now)
            continue;
        const std::string prefix = "NOTIFY_HINT_" + std::to_string(n);
        const std::string key = randomKey(prefix);
        if (key.empty())
            continue;
        // The drawn suffix selects the matching label: "NOTIFY_HINT_2_A" leads to
        // "CONFIRM_NOTIFY_HINT_2_A".
        const std::string confirm = "CONFIRM_NOTIFY_HINT_" + std::to_string(n) + key.substr(prefix.size());
        scheduleAt(localized(key), localized(confirm), ready - static_cast<uint64_t>(now));
    }
}

void LocalNotificationManager::schedulePentagramNotification()
{
    Device* device = Device::instance();
    GameFlow* flow = ScreenServices::gameFlow();
    if (device == nullptr || flow == nullptr || !isLightGameType(device->getGameType()))
        return;
    const int64_t seconds = flow->getSecondsToFullLight();
    // No wait remaining means there is nothing to announce. Unlike the hints' absolute times, this
    // value is already a delay.
    if (seconds < 1)
        return;
    const std::string prefix = "NOTIFY_PENTAGRAM";
    const std::string key = randomKey(prefix);
    if (key.empty())
        return;
    scheduleAt(localized(key), localized("CONFIRM_NOTIFY_PENTAGRAM" + key.substr(prefix.size())),
               static_cast<uint64_t>(seconds));
}
