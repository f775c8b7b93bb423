#include "application/ApplicationServices.h"

#include "application/Application.h"
#include "application/ApplicationDetail.h"
#include "core/XmlUtils.h"
#include "menus/MenuServices.h"
#include "resources/Localization.h"
#include "shop/Commodity.h"
#include "ui/Layout.h"
#include "ui/ToolkitServices.h"

void ApplicationServices::install()
{
    static ApplicationServices services;
    ScreenServices::setInstance(&services);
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

void ApplicationServices::postFirstShowPlanet(const std::string& package)
{
    if (Application* application = Application::instance())
        application->postFirstShowPlanet(package);
}

bool ApplicationServices::runProgramCommand(const std::string& word, const std::vector<std::string>& params)
{
    Application* application = Application::instance();
    return application != nullptr && application->handleCommand(word, params);
}

int64_t ApplicationServices::getCommodityAmount(const std::string& name) const
{
    Application* application = Application::instance();
    Commodity* good = application != nullptr ? application->getCommodity(name) : nullptr;
    return good != nullptr ? static_cast<int64_t>(good->getAmount()) : 0;
}

Commodity* ApplicationServices::getCommodity(const std::string& name) const
{
    Application* application = Application::instance();
    return application != nullptr ? application->getCommodity(name) : nullptr;
}

JMessageBox* ApplicationServices::showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                                const std::string& firstCaption, const std::string& secondCaption)
{
    Application* application = Application::instance();
    return application != nullptr ? application->showMessageBox(delegate, tag, text, firstCaption, secondCaption)
                                   : nullptr;
}

JMessageBox* ApplicationServices::queueOwnMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag)
{
    Application* application = Application::instance();
    return application != nullptr
               ? application->fillMessageBox(box, delegate, tag, std::string(), std::string(), std::string(), false)
               : nullptr;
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
    menu_services::setGameFlowLookup(nullptr);
    setTimeUnitLookup(nullptr);
}

} // namespace applicationdetail
