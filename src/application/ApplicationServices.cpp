#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/ApplicationDetail.h"
#include "menus/MenuServices.h"
#include "shop/Commodity.h"
#include "ui/Layout.h"
#include "ui/ToolkitServices.h"

#include <atomic>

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
    menu_services::setGameFlowLookup([] {
        Application* application = Application::instance();
        return application != nullptr ? application->getGameFlow() : nullptr;
    });
}

void removeLayerServices()
{
    toolkit_services::setImageCacheLookup(nullptr);
    toolkit_services::setScreenNameLookup(nullptr);
    toolkit_services::setMessageQueueLookup(nullptr);
    toolkit_services::setMessageBoxShower(nullptr);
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
