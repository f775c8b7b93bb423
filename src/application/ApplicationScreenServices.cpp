// The application's answers to the ScreenServices table.
#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/CheatManager.h"
#include "online/CloudManager.h"
#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "platform/host/HostClock.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"
#include "social/AchievementsMng.h"
#include "ui/Dialog.h"

// Null can also come from the application itself, so callers check the result even when they know
// the application exists; addNotification does the same.
NotificationMng* ApplicationServices::getNotificationMng() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getNotificationMng() : nullptr;
}

AchievementsMng* ApplicationServices::getAchievementsMng() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getAchievementsMng() : nullptr;
}

Networking* ApplicationServices::getNetworking() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getNetworking() : nullptr;
}

// Stays null until Application::createRemoteNotifications has stored the manager. The read takes
// the push lock inside the application, but the pointer is used after that lock is released.
RemoteNotificationManager* ApplicationServices::getRemoteNotificationManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getRemoteNotificationManager() : nullptr;
}

StatisticsManager* ApplicationServices::getStatistics() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getStatistics() : nullptr;
}

// False covers two cases, no application and a word that handleCommand did not accept, so a caller
// can go on to try other handlers either way.
bool ApplicationServices::runProgramCommand(const std::string& word, const std::vector<std::string>& params)
{
    Application* application = Application::instance();
    return application != nullptr && application->handleCommand(word, params);
}

void ApplicationServices::reloadLanguage(bool withWaitScreen)
{
    if (Application* application = Application::instance())
        application->reloadLanguage(withWaitScreen);
}

// No result comes back: the cheat manager gets both digit lists and deals with the outcome itself.
// It is held by reference, so the application is all that needs checking.
void ApplicationServices::checkPinCodeCheat(const std::vector<int>& first, const std::vector<int>& confirmation)
{
    if (Application* application = Application::instance())
        application->getCheatManager().check(first, confirmation);
}

// The signed counterpart of getGoodAmount, for callers that subtract or compare with signed
// numbers: with 3 held and a price of 5 the difference is -2, where unsigned arithmetic would wrap
// to a huge value. An unknown commodity counts as 0.
int64_t ApplicationServices::getCommodityAmount(const std::string& name) const
{
    Application* application = Application::instance();
    Commodity* good = application != nullptr ? application->getCommodity(name) : nullptr;
    return good != nullptr ? static_cast<int64_t>(good->getAmount()) : 0;
}

Commodity* ApplicationServices::getCommodity(const std::string& name) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodity(name) : nullptr;
}

CommodityManager* ApplicationServices::getCommodityManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodityManager() : nullptr;
}

// Without an application the box is left untouched and null comes back, so the caller must not
// take the returned pointer for the box it passed in. The application's last argument is fixed to
// false here and cannot be chosen through this table.
JMessageBox* ApplicationServices::fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag,
                                                 const std::string& text, const std::string& firstCaption,
                                                 const std::string& secondCaption)
{
    Application* application = Application::instance();
    return application != nullptr
               ? application->fillMessageBox(box, delegate, tag, text, firstCaption, secondCaption, false)
               : nullptr;
}

// Differs from fillMessageBox in that the caller names a layout file instead of bringing a box.
// The result is the only handle on the new box, and it is null when there is no application.
JMessageBox* ApplicationServices::showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate,
                                                       uint64_t tag, const std::string& text,
                                                       const std::string& firstCaption,
                                                       const std::string& secondCaption)
{
    Application* application = Application::instance();
    return application != nullptr ? application->showMessageBoxOfType(layoutFile, delegate, tag, text, firstCaption,
                                                                        secondCaption, false)
                                  : nullptr;
}

// Takes the same path as fillMessageBox but with empty text and captions, for a box that the
// caller has built itself. Delegate and tag are still passed on.
JMessageBox* ApplicationServices::queueOwnMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag)
{
    Application* application = Application::instance();
    return application != nullptr
               ? application->fillMessageBox(box, delegate, tag, std::string(), std::string(), std::string(), false)
               : nullptr;
}

void ApplicationServices::openWikipediaLink(const std::string& key)
{
    if (Application* application = Application::instance())
        application->openWikipediaLink(key);
}

// Without an application this gives 0, the same value clearLaunchSource leaves, so callers read it
// as an ordinary start; 1 means a push and 2 a local notification.
int ApplicationServices::getLaunchSource() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getLaunchSource() : 0;
}

// Asks AutoOffers directly, so the answer does not depend on the application, and neither does the
// sale time below.
int64_t ApplicationServices::getOfferSecondsLeft() const
{
    return AutoOffers::instance()->getOfferTimeLeft();
}

int64_t ApplicationServices::getSaleSecondsLeft() const
{
    return getInappBonusTimeLeft();
}

// Adds a screen for a later step back. Empty names are ignored, since they could not lead back to
// a screen.
void ApplicationServices::pushBackHistory(const std::string& name)
{
    Application* application = Application::instance();
    if (application == nullptr || name.empty())
        return;
    // Must stay a reference: the push has to change the switcher's own history, and a copy would
    // lose the entry.
    std::deque<std::string>& history = application->getLayoutSwitcher().getBackHistory();
    // Only a repeat of the newest entry is skipped. With A, B in the history, pushing B changes
    // nothing, while pushing A gives A, B, A, so a real return path keeps its repeats.
    if (history.empty() || history.back() != name)
        history.push_back(name);
}

// Works on the switcher that pushBackHistory fills, and passes the name of the screen being left
// as well as the parameter.
void ApplicationServices::goBackFrom(const std::string& name, const std::string& param)
{
    if (Application* application = Application::instance())
        application->getLayoutSwitcher().goBackFrom(name, param);
}

InAppManager* ApplicationServices::getInAppManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getInAppManager() : nullptr;
}

AutoAction* ApplicationServices::getAutoAction() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getAutoAction() : nullptr;
}

void ApplicationServices::showWaitScreen()
{
    if (Application* application = Application::instance())
        application->showWaitScreen();
}

void ApplicationServices::hideWaitScreen()
{
    if (Application* application = Application::instance())
        application->hideWaitScreen();
}

JMessageBox* ApplicationServices::showMessageBoxNoParent(DialogDelegate* delegate, uint64_t tag,
                                                        const std::string& text, const std::string& firstCaption,
                                                        const std::string& secondCaption)
{
    Application* application = Application::instance();
    return application != nullptr
               ? application->showMessageBoxNoParent(delegate, tag, text, firstCaption, secondCaption)
               : nullptr;
}

// The string serves as a byte container, not as text. It is empty when there is no application or
// when none of the names could be packed, so an empty result must not be stored as an archive.
std::string ApplicationServices::packSaveFiles(const std::vector<std::string>& names, bool withText)
{
    Application* application = Application::instance();
    if (application == nullptr)
        return std::string();
    // zipSaveFiles refuses a null count, and the archive's length is known only through it.
    size_t count = 0;
    std::unique_ptr<unsigned char[]> bytes = application->zipSaveFiles(&count, names, withText);
    // The length is passed explicitly because a zip holds zero bytes, and building from the
    // pointer alone would stop at the first one. The string has its own copy before the buffer is
    // freed.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), count) : std::string();
}

// An empty archive gives false through the size check in unzipSaveFolder. False does not prove
// that nothing changed: if a staged file could not be moved into place, the journal stays and the
// next start finishes the replace.
bool ApplicationServices::unpackSaveArchive(const std::string& archive)
{
    Application* application = Application::instance();
    return application != nullptr &&
           application->unzipSaveFolder(reinterpret_cast<const unsigned char*>(archive.data()), archive.size());
}

void ApplicationServices::resetToMainMenu()
{
    if (Application* application = Application::instance())
        application->resetToMainMenu();
}

// Both the application and its achievements manager may be missing, for instance early in
// start-up; the call then does nothing and is not repeated later.
void ApplicationServices::announceDoneAchievements()
{
    if (Application* application = Application::instance())
        if (AchievementsMng* achievements = application->getAchievementsMng())
            achievements->announceDone();
}

// The dialog is queued, not shown at once, so callers cannot count on it being on screen when this
// returns. Without an application it is not queued, and nothing here deletes it.
void ApplicationServices::queueDialog(Dialog* dialog, DialogDelegate* delegate, uint64_t tag)
{
    if (Application* application = Application::instance())
        application->getDialogManager()->enqueue(dialog, application, delegate, tag);
}

CloudManager* ApplicationServices::getCloudManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCloudManager() : nullptr;
}

FeaturedManager* ApplicationServices::getFeaturedManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getFeaturedManager() : nullptr;
}

UniverseManager* ApplicationServices::getUniverseManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getUniverseManager() : nullptr;
}
