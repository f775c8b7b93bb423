// The application's answers to the ModelServices table.
#include "application/ApplicationServices.h"

#include "application/Application.h"

GameFlow* ApplicationServices::getGameFlow() const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getGameFlow() : nullptr;
}
