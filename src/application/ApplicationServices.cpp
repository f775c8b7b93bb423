#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "resources/Localization.h"
#include "ui/Layout.h"

void ApplicationServices::install()
{
    static ApplicationServices services;
    WidgetServices::setInstance(&services);
}

ImageManager* ApplicationServices::getImageManager() const
{
    return Application::currentImageManager();
}

FontManager* ApplicationServices::getFontManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getFontManager() : nullptr;
}

LayoutManager* ApplicationServices::getLayoutManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getLayoutManager() : nullptr;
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

Widget* ApplicationServices::getCurrentScreen() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCurrentLayout() : nullptr;
}

Widget* ApplicationServices::getOverlayRoot() const
{
    Application* application = Application::instance();
    return application != nullptr ? &application->getOverlayRoot() : nullptr;
}

GameFlow* ApplicationServices::getGameFlow() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}

MessageQueue* ApplicationServices::getMessageQueue() const
{
    Application* application = Application::instance();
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

NotificationMng* ApplicationServices::getNotificationMng() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getNotificationMng() : nullptr;
}

void ApplicationServices::changeLayout(const std::string& name, const std::string& param)
{
    if (Application* application = Application::instance())
        application->changeLayout(name, param);
}

bool ApplicationServices::runProgramCommand(const std::string& word, const std::vector<std::string>& params)
{
    Application* application = Application::instance();
    return application != nullptr && application->handleCommand(word, params);
}

int64_t ApplicationServices::getCommodityAmount(const std::string&) const
{
    // No goods are registered yet: every good reads as amount 0.
    return 0;
}

std::string ApplicationServices::localize(const std::string& key) const
{
    Application* application = Application::instance();
    Localization* localization = application != nullptr ? application->getLocalization() : nullptr;
    return localization != nullptr ? localization->getString(key) : key;
}

void ApplicationServices::openWikipediaLink(const std::string& key)
{
    if (Application* application = Application::instance())
        application->openWikipediaLink(key);
}
