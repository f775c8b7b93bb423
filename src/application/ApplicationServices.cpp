#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/ApplicationDetail.h"
#include "menus/MenuServices.h"
#include "shop/Commodity.h"

#include <atomic>

// The answers the menus take from the application through their lookup
// functions.
namespace applicationdetail {

void installLayerServices()
{
    menu_services::setGameFlowLookup([] {
        Application* application = Application::instance();
        return application != nullptr ? application->getGameFlow() : nullptr;
    });
}

void removeLayerServices()
{
    menu_services::setGameFlowLookup(nullptr);
}

} // namespace applicationdetail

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
    if (installCount.fetch_sub(1) == 1 && ScreenServices::instance() == &theServices())
        ScreenServices::setInstance(nullptr);
}
