/*
 * Keeps the achievements in a map by id, filled first from the definitions and then from the saved
 * progress, and turns game events into unlocks. An event leads to runChecker, countDiscovery or
 * straight to unlock; unlock marks the entry done, announces it, and finishUnlock saves. Saving
 * compares the new text with lastWritten_, so the many calls to saveProgress cost a write just
 * when something changed. The timer counts down delayed unlocks and retries failed writes.
 */
#include "social/AchievementsMng.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/Factory.h"
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/XmlUtils.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/ModelFiles.h"
#include "screens/ScreenServices.h"
#include "social/Achievement.h"
#include "social/IAchievementsChecker.h"
#include "social/SocialManager.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <utility>
#include <vector>

namespace {


std::string achievementText(const Achievement& achievement)
{
    return achievement.id + " done=" + (achievement.done ? "1" : "0") + " " + achievement.name;
}

// The three package-entry achievements are unlocked again at every entry.
bool isRepeatedEntry(const std::string& id)
{
    // finishUnlock clears the done flag of these ids again; without that, unlock would return
    // early at the next entry.
    return id == "go_to_main_game_2" || id == "go_to_main_game_3" || id == "go_to_main_game_4";
}

} // namespace

// The order matters: the text function is set before the first event carries an Achievement, and
// the definitions come before the progress, which is read only into entries that already exist.
AchievementsMng::AchievementsMng()
{
    EventValue::setObjectText<Achievement>(&achievementText);
    loadDefinitions();
    loadProgress();
    announceAll();
    writes_ = WriteRegistry::add("achievements", {[this](bool ending) { saveIfUnsaved(ending); },
                                                  [this] {
                                                      // Forgetting the last text makes saveProgress write
                                                      // even when the progress is unchanged; otherwise the
                                                      // comparison would skip the write.
                                                      lastWritten_.clear();
                                                      saveProgress();
                                                  }});
    for (const std::string* name : {&kEventCheckAchievement, &kManaSubtracted, &kEventInappBuy,
                                    &kEventStepNextEpisode, &kEventElementDiscovered, &kEventElementReactionFailed})
        subscribe(*name);
}

AchievementsMng::~AchievementsMng()
{
    // The registered callbacks capture this, so the registration ends before anything else is
    // taken down.
    writes_.reset();
    if (scheduler_ != nullptr)
        scheduler_->cancel(this);
    unsubscribeAll();
}

void AchievementsMng::startTimer(SchedulerTime& scheduler)
{
    // A second start first cancels the timer on the earlier scheduler, so the manager stays on one
    // scheduler at a time.
    if (scheduler_ != nullptr)
        scheduler_->cancel(this);
    scheduler_ = &scheduler;
    scheduler.schedule(this, -1, kTimerSeconds);
}

std::string AchievementsMng::savePath() const
{
    // The path is empty without the services; loadProgress and saveProgress take that as nothing
    // to read or write.
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getDocumentsPath(kSaveFile) : std::string();
}

void AchievementsMng::loadDefinitions()
{
    Device* device = Device::instance();
    const std::string path = ScreenServices::dataPath(kDefinitionsFile);
    std::string text;
    TiXmlDocument document;
    if (device == nullptr || !device->readResource(path, text) || !xmlParseDocument(document, text, path)) {
        ofLog(OF_LOG_WARNING, "achievements: no definitions in %s", path.c_str());
        return;
    }
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (std::string(element->Value()) != "Achievement")
            continue;
        auto achievement = std::make_unique<Achievement>();
        achievement->readDefinition(*element);
        const std::string id = achievement->id;
        // A repeated id replaces the earlier definition, so the last one in the file counts.
        achievements_[id] = std::move(achievement);
    }
}

void AchievementsMng::loadProgress()
{
    Device* device = Device::instance();
    const std::string path = savePath();
    std::string text;
    if (device == nullptr || path.empty() || !device->readFile(path, text) || text.empty())
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path)) {
        keepUnreadableFile("achievements", path, text);
        return;
    }
    // Remembered as the text on disk, so a save with the same progress writes nothing. The
    // unreadable case above returns before this, and the next save then writes.
    lastWritten_ = text;
    bool added = false;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Achievement");
         element != nullptr; element = element->NextSiblingElement("Achievement")) {
        Achievement* achievement = find(xmlAttrString(element, "openfeintid", std::string()));
        if (achievement == nullptr)
            continue;
        achievement->readProgress(*element);
        // An achievement saved as done but not yet notified gets its notification now. The flag is
        // saved once after the loop, so the next start does not add it again.
        if (achievement->done && !achievement->notified) {
            achievement->notified = true;
            addNotification(*achievement);
            added = true;
        }
    }
    if (added)
        saveProgress();
}

void AchievementsMng::reload()
{
    // This deletes the Achievement objects, so pointers taken earlier from find or getAchievements
    // must not be used after a reload.
    achievements_.clear();
    lastWritten_.clear();
    loadDefinitions();
    loadProgress();
    announceAll();
}

void AchievementsMng::announceAll()
{
    for (auto& [id, achievement] : achievements_) {
        // The name is swapped out during the send and put back after it, so a listener that reads
        // the achievement while the event is sent finds an empty name. announceDone and unlock
        // send it with the name in place.
        std::string name;
        name.swap(achievement->name);
        sendNamedEvent(kEventAchievement, EventValue(this), EventValue(achievement.get()));
        achievement->name.swap(name);
    }
}

void AchievementsMng::announceDone()
{
    for (auto& [id, achievement] : achievements_)
        if (achievement->done)
            sendNamedEvent(kEventAchievement, EventValue(this), EventValue(achievement.get()));
}

Achievement* AchievementsMng::find(const std::string& id) const
{
    auto found = achievements_.find(id);
    return found != achievements_.end() ? found->second.get() : nullptr;
}

bool AchievementsMng::isDone(const std::string& id) const
{
    const Achievement* achievement = find(id);
    return achievement != nullptr && achievement->done;
}

void AchievementsMng::unlock(const std::string& id, int32_t delay)
{
    Achievement* achievement = find(id);
    if (achievement == nullptr || achievement->done)
        return;
    // A delay only sets the countdown, and a second call before it ends replaces the value.
    // onTimer comes back here with 0 for the real unlock.
    if (delay != 0) {
        achievement->delay = delay;
        return;
    }
    // Set before the event, so listeners see the achievement as done and a nested unlock of the
    // same id returns at the check above.
    achievement->done = true;
    sendNamedEvent(kEventAchievement, EventValue(this), EventValue(achievement));
    SocialManager::instance().postOpenGraphAchievement(id);
    addNotification(*achievement);
    finishUnlock(*achievement);
}

// Runs last in unlock, after the event and the notification, because a repeated entry loses its
// done flag here. The others are marked notified, which keeps loadProgress from adding a second
// notification.
void AchievementsMng::finishUnlock(Achievement& achievement)
{
    if (isRepeatedEntry(achievement.id)) {
        achievement.done = false;
        achievement.notified = false;
    } else {
        achievement.notified = true;
    }
    saveProgress();
}

void AchievementsMng::addNotification(const Achievement& achievement)
{
    ScreenServices* services = ScreenServices::instance();
    NotificationMng* notifications = services != nullptr ? services->getNotificationMng() : nullptr;
    if (notifications != nullptr)
        notifications->add(
            new NotificationInfo(achievement.name, achievement.getShownImage(), "layout", "Achievements", ""));
}

void AchievementsMng::resetAll()
{
    for (auto& [id, achievement] : achievements_) {
        achievement->done = false;
        achievement->notified = false;
    }
    saveProgress();
}

// The map is ordered by id, so equal progress gives its entries in the same order; the comparison
// in saveProgress relies on that.
std::string AchievementsMng::progressText() const
{
    TiXmlElement root("Achievements");
    for (const auto& [id, achievement] : achievements_)
        achievement->writeProgress(root);
    return xmlPrint(root);
}

void AchievementsMng::saveProgress()
{
    Device* device = Device::instance();
    const std::string path = savePath();
    if (device == nullptr || path.empty())
        return;
    std::string text = progressText();
    if (text == lastWritten_)
        return;
    const bool written = device->writeFile(path, text);
    // The retry helper hears of success as well as failure. lastWritten_ changes only after
    // success, so after a failed write the text still differs and the next call tries again.
    saveRetry_.record(path, written);
    if (written)
        lastWritten_ = std::move(text);
}

void AchievementsMng::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        saveProgress();
}

void AchievementsMng::runChecker(const std::string& key)
{
    std::unique_ptr<IAchievementsChecker> checker(im::Factory::create<IAchievementsChecker>(kCheckerName));
    if (!checker)
        return;
    // Without a current game both sets stay empty and the rules still run with the key alone.
    Game::ElementMap opened;
    Game::GroupMap groups;
    if (Game* game = ScreenServices::currentGame()) {
        opened = game->getOpenedAvailableElements();
        groups = game->getOpenedAvailableGroups();
    }
    checker->check(*this, key, opened, groups);
    saveProgress();
}

void AchievementsMng::countDiscovery()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    // The count is the one before this discovery: the fifth in a row reads 4, stores 5 and
    // unlocks. Later ones call unlock again, which returns because the achievement is done. A
    // failed reaction sets the count back to 0 in onEvent.
    const int32_t count = static_cast<int32_t>(config->getUInt(cfgkey::initgame_params_consequent_discoveries));
    config->setUInt(cfgkey::initgame_params_consequent_discoveries, static_cast<uint64_t>(count) + 1);
    if (count >= 4)
        unlock(kStreakAchievement, 0);
}

bool AchievementsMng::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == kEventCheckAchievement) {
        const char* text = event.data.text();
        runChecker(text != nullptr ? std::string(text) : std::string());
    } else if (name == kManaSubtracted) {
        // An amount of 30 gives the key "Mana,30".
        runChecker("Mana," + std::to_string(static_cast<uint64_t>(event.data.integer(0))));
    } else if (name == kEventInappBuy) {
        runChecker("Fan Club Member\n");
    } else if (name == kEventStepNextEpisode) {
        GameFlow* flow = ScreenServices::gameFlow();
        // For the game "main_game_2" this unlocks "go_to_main_game_2", one of the repeated
        // entries.
        unlock("go_to_" + (flow != nullptr ? flow->getCurrentGameName() : std::string()), 0);
    } else if (name == kEventElementDiscovered) {
        countDiscovery();
    } else if (name == kEventElementReactionFailed) {
        if (Config* config = ScreenServices::config())
            config->setUInt(cfgkey::initgame_params_consequent_discoveries, 0);
    }
    return false;
}

void AchievementsMng::onTimer(const JTime& elapsed)
{
    saveIfUnsaved();
    const double seconds = elapsed.seconds();
    bool anyDelay = false;
    for (auto& [id, achievement] : achievements_) {
        if (achievement->delay == 0)
            continue;
        anyDelay = true;
        // Whole seconds are kept and the fraction is dropped. With ticks of 5 seconds a delay of
        // 12 goes to 7, then 2, then 2 - 5 = -3 becomes 0 and the achievement unlocks, so it may
        // come up to about one tick late.
        const double left = static_cast<double>(achievement->delay) - seconds;
        achievement->delay = left >= 1.0 ? static_cast<int32_t>(left) : 0;
        if (achievement->delay <= 0) {
            unlock(id, 0);
            achievement->delay = 0;
        }
    }
    if (anyDelay)
        saveProgress();
}
