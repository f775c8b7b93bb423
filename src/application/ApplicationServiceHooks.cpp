// The application's answers to the ServiceHooks table.
#include "application/ApplicationServices.h"

#include "application/Application.h"

ImageManager* ApplicationServices::getImageManager() const
{
    return Application::currentImageManager();
}

FontManager* ApplicationServices::getFontManager() const
{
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
