#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/ApplicationDetail.h"
#include "core/XmlUtils.h"
#include "menus/MenuServices.h"
#include "resources/Localization.h"
#include "shop/Commodity.h"

// The answers the menus take from the application through their lookup
// functions.
namespace applicationdetail {

void installLayerServices()
{
    menu_services::setGameFlowLookup([] {
        Application* application = Application::instance();
        return application != nullptr ? application->getGameFlow() : nullptr;
    });
    setTimeUnitLookup([](const std::string& key) -> std::string {
        Application* application = Application::instance();
        Localization* localization = application != nullptr ? application->getLocalization() : nullptr;
        return localization != nullptr ? localization->getString(key) : key;
    });
}

void removeLayerServices()
{
    menu_services::setGameFlowLookup(nullptr);
    setTimeUnitLookup(nullptr);
}

} // namespace applicationdetail

void ApplicationServices::install()
{
    static ApplicationServices services;
    ScreenServices::setInstance(&services);
}
