/*
 * Sets up and takes down the process-wide state that widget tests run on: the device, the
 * application, the layout folder, the XML cache and the screen scaler. Both ends purge the cache
 * and reset the scaler, so no test sees what another left behind.
 */
#include "UiTestSupport.h"
#include "support/BuildPaths.h"

#include <filesystem>

UiEnvironment::UiEnvironment() : device_(new NullDevice)
{
    Device::setInstance(device_);
    Application::setInstance(&application_);
    application_.setDataRoot(dir_.path());
    application_.setDocumentsRoot(dir_.file("documents"));
    std::filesystem::create_directories(dir_.file("documents"));
    // The layout folder of the chosen aspect, with the fixtures as "test".
    std::string aspect = std::filesystem::path(application_.getAspectPath("x")).parent_path().string();
    // The folder must exist before the link is made inside it.
    std::filesystem::create_directories(aspect);
    std::filesystem::create_directory_symlink(BuildPaths::fixturesDir() + "/ui/layouts", aspect + "/test");
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
}

UiEnvironment::~UiEnvironment()
{
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
    // The destructor body runs before the members go, so the global pointer never outlives
    // application_.
    Application::setInstance(nullptr);
    Device::setInstance(nullptr);
}

void UiEnvironment::writeLayout(const std::string& name, const std::string& content)
{
    std::string path = application_.getAspectPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // dir_.write gets a path relative to the folder, so the root and one separator are cut off.
    dir_.write(path.substr(dir_.path().size() + 1), content);
}

std::string UiEnvironment::layoutPath(const std::string& name) const
{
    return application_.getAspectPath(name);
}

std::vector<std::string> logWith(const std::vector<std::string>& log, const std::string& suffix)
{
    std::vector<std::string> out;
    for (const std::string& line : log) {
        // The size test comes first because the unsigned subtraction would wrap on a line shorter
        // than the suffix.
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    }
    return out;
}
