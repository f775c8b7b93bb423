/*
 * Publishes one shared services object and counts the applications using it, so that the last one
 * to go takes it down.
 */
#include "application/ApplicationServices.h"

#include "application/Application.h"

#include <atomic>

namespace {

ApplicationServices& theServices()
{
    static ApplicationServices services;
    return services;
}

// Applications alive that installed the services.
std::atomic<int> installCount{0};

} // namespace

void ApplicationServices::install()
{
    installCount.fetch_add(1);
    ScreenServices::setInstance(&theServices());
}

void ApplicationServices::remove()
{
    // fetch_sub() returns the count before the subtraction, so 1 means this was the last
    // application.
    if (installCount.fetch_sub(1) == 1 && ScreenServices::instance() == &theServices())
        ScreenServices::setInstance(nullptr);
}
