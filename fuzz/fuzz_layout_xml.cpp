// Feeds layout files to the widget loader with the real class vocabulary. The
// input is cut at zero bytes into "main.xml", "a.xml" and "sub/b.xml" of the
// layout folder, served by an in-memory device, so includes between them (and
// cycles) resolve, and "a.xml" also serves as an SWF animation file; every
// other path is missing. The tree that loads is then
// shown, updated, touched, dumped and hidden.
#include "FuzzMapDevice.h"

#include "animation/SWFAnim.h"
#include "application/Application.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"
#include "ui/WidgetDump.h"
#include "ui/XmlDocumentCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct FuzzLayoutWorld {
    FuzzMapDevice* device = new FuzzMapDevice;
    Application* application = new Application;

    FuzzLayoutWorld()
    {
        Device::setInstance(device);
        Application::setInstance(application);
        application->setDataRoot("/scratch");
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
    }
};

FuzzLayoutWorld& fuzzLayoutWorld()
{
    static FuzzLayoutWorld world;
    return world;
}

int treeDepth(const Widget& widget)
{
    // An SWF animation's frames hold their own node trees, bounded by the
    // animation's loader: they are checked against that bound and do not
    // count toward the layout's depth.
    const auto* animation = dynamic_cast<const SWFAnim*>(&widget);
    int deepest = 0;
    for (const Widget* child : widget.getChildren()) {
        int depth = treeDepth(*child) + 1;
        bool frame = false;
        for (size_t i = 0; animation != nullptr && i < animation->getFrameCount() && !frame; ++i)
            frame = animation->getFrameWidget(i) == child;
        if (frame) {
            if (depth > 1 + SWFAnim::kMaxNodeDepth)
                std::abort();
            continue;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLayoutWorld& world = fuzzLayoutWorld();
    static const char* const names[] = {"main.xml", "a.xml", "sub/b.xml"};
    world.device->files.clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const char* name : names) {
        size_t end = text.find('\0', start);
        world.device->files[world.application->getAspectPath(name)] =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    XmlDocumentCache::purge();

    Widget root("root");
    root.setFrame(ofRectangle(0, 0, 1024, 768));
    root.loadXmlFile("main.xml");
    if (treeDepth(root) > 64)
        std::abort();
    root.willAppear();
    root.didAppear();
    root.update(JTime::fromMilliseconds(16));
    root.touchDown(ofPoint(100, 100));
    root.touchMoved(ofPoint(110, 120));
    root.touchUp(ofPoint(110, 120));
    std::string dump;
    dumpWidgetTree(root, 0, dump);
    root.willDisappear();
    root.didDisappear();
    return 0;
}
