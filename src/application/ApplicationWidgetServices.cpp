// The application's answers to the WidgetServices table.
#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "ui/Layout.h"

LayoutManager* ApplicationServices::getLayoutManager() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getLayoutManager() : nullptr;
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
