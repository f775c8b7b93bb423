#include "core/Application.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/FileNames.h"
#include "core/PathUtils.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"

#include <ctime>

namespace {

Application* gApplicationInstance = nullptr;

std::string applicationStripTrailingSlashes(const std::string& path)
{
    size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

} // namespace

Application::Application()
    : currentTime_(static_cast<int64_t>(std::time(nullptr))), gameFlow_(std::make_unique<GameFlow>())
{
    // The class names of the data files. The condition classes join the widget
    // vocabulary once it exists.
    registerConditionClasses();
    registerGameClasses();
    registerModelEventTexts();
}

Application::~Application()
{
    if (IZembleGame* product = IZembleGame::getCurrent()) {
        product->shutdown();
        IZembleGame::setCurrent(nullptr);
    }
    gameFlow_.reset();
    delete config_;
    if (gApplicationInstance == this)
        gApplicationInstance = nullptr;
}

Application* Application::instance()
{
    return gApplicationInstance;
}

void Application::setInstance(Application* application)
{
    gApplicationInstance = application;
}

void Application::setDocumentsRoot(const std::string& path)
{
    documentsRoot_ = applicationStripTrailingSlashes(path);
}

void Application::setDataRoot(const std::string& path)
{
    dataRoot_ = applicationStripTrailingSlashes(path);
}

std::string Application::getDataPath(const std::string& relative) const
{
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\')
        return dataRoot_ + relative;
    return dataRoot_ + "/" + relative;
}

std::string Application::getDocumentsPath(const std::string& relative) const
{
    return joinPath(documentsRoot_, relative);
}

std::string Application::getResolutionPath(const std::string&, int) const
{
    // Resolution folders belong to the image cache, which does not exist yet.
    return std::string();
}

std::string Application::getAspectPath(const std::string& relative) const
{
    return getDataPath(joinPath(kAspectFolder, joinPath(aspectFolder_, relative)));
}

Commodity* Application::getCommodity(const std::string&) const
{
    return nullptr;
}

void Application::createNotifications()
{
    if (!notifications_)
        notifications_ = std::make_unique<NotificationMng>();
}

void Application::createConfig()
{
    delete config_;
    config_ = new Config;
    config_->setDefaults();
    config_->setBundleFile(getDataPath(kBundleConfigFileName));
    config_->setUserFileProvider([this](Device*) { return getDocumentsPath(kConfigFileName); });
    config_->load();
}
