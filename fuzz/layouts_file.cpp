// Feeds arbitrary bytes as the screen registry "layouts.xml", then acquires,
// shows and releases every registered name, purges, and hands the manager the
// aspect change. Screen files named by the registry are served from the same
// in-memory device: "a.xml" holds a small screen, every other path is missing.
#include "FuzzMapDevice.h"

#include "application/Application.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/XmlDocumentCache.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

struct FuzzLayoutsWorld {
    FuzzMapDevice* device = new FuzzMapDevice;
    Application* application = new Application;

    FuzzLayoutsWorld()
    {
        Device::setInstance(device);
        Application::setInstance(application);
        application->setDataRoot("/scratch");
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        device->files[application->getAspectPath("a.xml")] =
            "<Layout preload=\"A,B\"><Widget name=\"w\"><RectWidget width=\"10\" height=\"10\"/></Widget></Layout>";
    }
};

FuzzLayoutsWorld& fuzzLayoutsWorld()
{
    static FuzzLayoutsWorld world;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLayoutsWorld& world = fuzzLayoutsWorld();
    world.device->files[world.application->getAspectPath("layouts.xml")] =
        std::string(reinterpret_cast<const char*>(data), size);
    XmlDocumentCache::purge();

    LayoutManager manager;
    manager.loadLayouts("layouts.xml");
    std::vector<std::string> names;
    for (const auto& [name, registration] : manager.getRegistry())
        names.push_back(name);
    for (const std::string& name : names) {
        Layout* layout = manager.acquireLayout(name);
        if (layout == nullptr)
            continue;
        layout->willAppear();
        layout->didAppear();
        layout->update(JTime::fromMilliseconds(16));
        layout->willDisappear();
        layout->didDisappear();
    }
    // Half the names keep a use through the purges.
    for (size_t i = 0; i < names.size(); i += 2)
        manager.releaseLayout(names[i]);
    manager.purgeUnusedLayouts();
    if (!names.empty())
        manager.purgeAllExcept(manager.findLayout(names.back()));
    manager.deleteRetired();
    for (const std::string& name : names)
        manager.releaseLayout(name);
    Event aspect(kSystemAspectChangingEvent);
    manager.onEvent(aspect);
    manager.deleteRetired();
    return 0;
}
