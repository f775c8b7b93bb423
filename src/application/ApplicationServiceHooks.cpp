// The application's answers to the ServiceHooks table.
#include "application/ApplicationServices.h"

#include "ads/LootsieImpl.h"
#include "ads/VideoPlaybackDelegate.h"
#include "application/Application.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "online/SaveConverter.h"
#include "resources/Localization.h"
#include "resources/PlistReader.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"
#include "ui/TextEngine.h"

ImageManager* ApplicationServices::getImageManager() const
{
    // The static accessor is asked here, so this answer does not test for an application itself.
    return Application::currentImageManager();
}

FontManager* ApplicationServices::getFontManager() const
{
    // Looked up again at each call and not kept, so the answer follows whichever application is
    // current at that moment.
    Application* application = Application::instance();
    return application != nullptr ? application->getFontManager() : nullptr;
}

ElementImagesManager2* ApplicationServices::getElementImagesManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getElementImagesManager() : nullptr;
}

GroupImagesManager* ApplicationServices::getGroupImagesManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGroupImagesManager() : nullptr;
}

MessageQueue* ApplicationServices::getMessageQueue() const
{
    Application* application = Application::instance();
    // The application gives a reference; its address is taken so that a missing application can be
    // answered with null.
    return application != nullptr ? &application->getMessageQueue() : nullptr;
}

SoundManager* ApplicationServices::getSoundManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getSoundManager() : nullptr;
}

Config* ApplicationServices::getConfig() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getConfig() : nullptr;
}

MusicManager* ApplicationServices::getMusicManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getMusicManager() : nullptr;
}

bool ApplicationServices::isOldConfig(Config* parsed) const
{
    // Judged from the parsed configuration passed in, without asking for an application.
    return SaveConverter::isOldConfig(parsed);
}

bool ApplicationServices::isSetupComplete() const
{
    Application* application = Application::instance();
    return application != nullptr && application->isSetupComplete();
}

std::string ApplicationServices::getDataPath(const std::string& relative) const
{
    Application* application = Application::instance();
    // Without an application there is no root to put in front, and the path comes back unchanged.
    return application != nullptr ? application->getDataPath(relative) : relative;
}

const std::string& ApplicationServices::getDataRoot() const
{
    Application* application = Application::instance();
    // The result is a reference, so both arms must name strings that live on; an arm that made a
    // temporary would leave the caller a dangling reference.
    return application != nullptr ? application->getDataRoot() : ServiceHooks::getDataRoot();
}

std::string ApplicationServices::getDocumentsPath(const std::string& relative) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getDocumentsPath(relative)
                                   : Application::unsetDocumentsPath(relative);
}

std::string ApplicationServices::getResolutionPath(const std::string& relative, int resolutionClass) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getResolutionPath(relative, resolutionClass) : relative;
}

std::string ApplicationServices::getPlistValue(const std::string& file, const std::string& keyPath) const
{
    // The application is tested for but not used: without one the answer is empty and the reader
    // is not even made.
    if (Application::instance() == nullptr)
        return std::string();
    PlistReader reader;
    return reader.getValue(file, keyPath);
}

int64_t ApplicationServices::getCurrentTime() const
{
    Application* application = Application::instance();
    // The base table's own clock answers while there is no application.
    return application != nullptr ? application->getCurrentTime() : ServiceHooks::getCurrentTime();
}

Localization* ApplicationServices::getLocalization() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getLocalization() : nullptr;
}

std::string ApplicationServices::localize(const std::string& key) const
{
    Localization* localization = getLocalization();
    // Without a localization the key serves as its own text.
    return localization != nullptr ? localization->getString(key) : key;
}

unsigned long ApplicationServices::getLanguagesCount() const
{
    // Counts the set a scan returns at this call; the number is not kept here, so a caller that
    // needs it often should hold on to it.
    Localization* localization = getLocalization();
    return localization != nullptr ? static_cast<unsigned long>(localization->scanLanguages().size()) : 0ul;
}

void ApplicationServices::drawWrappedText(ScalingFont& font, const ofRectangle& box, const std::string& text,
                                          uint32_t colour, int lineHeight) const
{
    // Drawn at once (no canvas); the runs are not kept.
    layoutTextRuns(font, nullptr, box, text, true, colour, lineHeight, 0x222);
}

// Packs two independent flags into one number: both active gives kNoPairMark | kFinalMark, one
// active gives its own mark. The 0 for a missing game flow reads the same as no active mark.
unsigned ApplicationServices::getElementMarks() const
{
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    if (flow == nullptr)
        return 0;
    return (flow->isNoPairMarkActive() ? kNoPairMark : 0u) | (flow->isFinalMarkActive() ? kFinalMark : 0u);
}

// Walks from application to flow to game and stops at the first null; a missing link answers
// false, as an unfinished game does.
bool ApplicationServices::isCurrentGameOver() const
{
    Application* application = Application::instance();
    GameFlow* flow = application != nullptr ? application->getGameFlow() : nullptr;
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    return game != nullptr && game->isCompleted();
}

// With no application this call and the three launch calls below are dropped; nothing is kept for
// an application made later.
void ApplicationServices::setLostFocusType(unsigned value)
{
    if (Application* application = Application::instance())
        application->setLostFocusType(value);
}

void ApplicationServices::markLaunchedFromLocalNotification()
{
    if (Application* application = Application::instance())
        application->markLaunchedFromLocalNotification();
}

void ApplicationServices::handleLaunchNotification(const std::string& payload)
{
    if (Application* application = Application::instance())
        application->handleLaunchNotification(payload);
}

void ApplicationServices::clearLaunchSource()
{
    if (Application* application = Application::instance())
        application->clearLaunchSource();
}

// The handler must be non-null and alive here, as in the other social calls that take one. The
// shared token can outlive it, so code that will call back later should take the token first and
// consult it before using the pointer again.
std::shared_ptr<const bool> ApplicationServices::socialHandlerLiveness(SocialHandler* handler) const
{
    return handler->livenessToken();
}

void ApplicationServices::socialLoginConnected(SocialHandler* handler)
{
    handler->onConnected();
}

void ApplicationServices::socialLoginFailed(SocialHandler* handler)
{
    handler->loginFailed();
}

std::string ApplicationServices::socialHandlerAction(SocialHandler* handler) const
{
    // Returned by value, so the text stays valid after the handler is gone.
    return handler->getShareInfo().action;
}

void ApplicationServices::finishSocialHandler(SocialHandler* handler)
{
    handler->finish();
}

bool ApplicationServices::isSocialNetworkConnected(const std::string& network) const
{
    return SocialManager::instance().isConnected(network);
}

bool ApplicationServices::isRewardsPlatformActive() const
{
    // A null from peek() means there is no rewards object to ask, which counts as not active.
    LootsieImpl* rewards = LootsieImpl::peek();
    return rewards != nullptr && rewards->isActive();
}

// The same rule as for the social handlers: a live, non-null delegate now, the token for later.
std::shared_ptr<const bool> ApplicationServices::videoDelegateLiveness(VideoPlaybackDelegate* delegate) const
{
    return delegate->livenessToken();
}

void ApplicationServices::videoStarted(VideoPlaybackDelegate* delegate)
{
    delegate->onVideoStarted();
}

void ApplicationServices::videoFinished(VideoPlaybackDelegate* delegate, bool closedByUser)
{
    delegate->onVideoFinished(closedByUser);
}
