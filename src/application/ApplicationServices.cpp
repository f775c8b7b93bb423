#include "application/ApplicationServices.h"

#include "application/Application.h"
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
