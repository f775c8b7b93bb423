/*
 * Puts a small running application into a temporary folder so that animation tests can load real
 * screens, and records the events raised meanwhile. The stage writes layout files to disk, lists
 * them in a growing layouts.xml and drives the layout switcher until the wanted screen is current.
 * Device and application are global instances, so the constructor installs them and the destructor
 * takes them out again while the members still exist.
 */
#include "KeyframeTestSupport.h"

#include "core/Device.h"
#include "core/Event.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"
#include "ui/WidgetClasses.h"
#include "ui/XmlDocumentCache.h"

#include <algorithm>
#include <filesystem>
#include <memory>

ScreenStage::ScreenStage() : device_(new NullDevice)
{
    registerWidgetClasses();
    Device::setInstance(device_);
    Application::setInstance(&application_);
    application_.setDataRoot(dir_.path());
    application_.setDocumentsRoot(dir_.file("documents"));
    std::filesystem::create_directories(dir_.file("documents"));
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
    ScreenScaler::instance().setDesignSize(1024, 768);
}

ScreenStage::~ScreenStage()
{
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
    Application::setInstance(nullptr);
    Device::setInstance(nullptr);
}

void ScreenStage::writeFile(const std::string& name, const std::string& content)
{
    std::string path = application_.getAspectPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The folder's own path and the separator after it are cut off, because the write takes a name
    // relative to the temporary folder.
    dir_.write(path.substr(dir_.path().size() + 1), content);
}

Layout* ScreenStage::show(const std::string& name, const std::string& layoutXml)
{
    std::string file = "screen_" + name + ".xml";
    writeFile(file, layoutXml);
    // Entries pile up here, so each rewrite of layouts.xml still lists the screens shown earlier.
    layouts_ += "<Layout name=\"" + name + "\" xml=\"" + file + "\"/>";
    writeFile("layouts.xml", "<Layouts>" + layouts_ + "</Layouts>");
    application_.loadLayouts();
    application_.changeLayout(name, "");
    // At most five updates of zero time finish the switch; if it is still pending then, the caller
    // gets whatever screen is current.
    for (int i = 0; i < 5 && (screen() == nullptr || screen()->getLayoutName() != name ||
                              application_.getLayoutSwitcher().isBusy());
         ++i)
        application_.getLayoutSwitcher().update(JTime::zero);
    return screen();
}

Layout* ScreenStage::screen() const
{
    return application_.getCurrentLayout();
}

ScalingImage* ScreenStage::addPicture(const std::string& name, float width, float height)
{
    auto image = std::make_unique<SizedImage>(width, height);
    // Taken before the move, since the unique_ptr is empty afterwards.
    ScalingImage* raw = image.get();
    application_.getImageManager()->addImage(name, std::move(image));
    return raw;
}

bool RecordingListener::onEvent(const Event& event)
{
    std::string data = event.data.toString();
    seen.push_back(data.empty() ? event.name : event.name + " " + data);
    senders.push_back(event.sender.object<Widget>());
    return false;
}

int RecordingListener::count(const std::string& line) const
{
    return static_cast<int>(std::count(seen.begin(), seen.end(), line));
}
