#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/ApplicationDetail.h"
#include "core/XmlUtils.h"
#include "resources/Localization.h"
#include "shop/Commodity.h"
#include "ui/Layout.h"
#include "ui/ToolkitServices.h"

// The answers the toolkit and the menus take from the application through
// their lookup functions.
namespace applicationdetail {

void installLayerServices()
{
    toolkit_services::setImageCacheLookup([] { return Application::currentImageManager(); });
    toolkit_services::setScreenNameLookup([] {
        Application* application = Application::instance();
        Layout* layout = application != nullptr ? application->getCurrentLayout() : nullptr;
        return layout != nullptr ? layout->getLayoutName() : std::string();
    });
    toolkit_services::setMessageQueueLookup([]() -> MessageQueue* {
        Application* application = Application::instance();
        return application != nullptr ? &application->getMessageQueue() : nullptr;
    });
    toolkit_services::setMessageBoxShower([](DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                             const std::string& first, const std::string& second) {
        Application* application = Application::instance();
        return application != nullptr ? application->showMessageBox(delegate, tag, text, first, second) : nullptr;
    });
    setTimeUnitLookup([](const std::string& key) -> std::string {
        Application* application = Application::instance();
        Localization* localization = application != nullptr ? application->getLocalization() : nullptr;
        return localization != nullptr ? localization->getString(key) : key;
    });
}

void removeLayerServices()
{
    toolkit_services::setImageCacheLookup(nullptr);
    toolkit_services::setScreenNameLookup(nullptr);
    toolkit_services::setMessageQueueLookup(nullptr);
    toolkit_services::setMessageBoxShower(nullptr);
    setTimeUnitLookup(nullptr);
}

} // namespace applicationdetail

void ApplicationServices::install()
{
    static ApplicationServices services;
    ScreenServices::setInstance(&services);
}
