// Per-frame updates of a gallery's dot row (20 items) and of a parallax
// controller moving 50 items with the gallery, the carousel gliding on to the
// next item (back from the last) every frame.
// Steady frames should allocate nothing.
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"

#include "application/Application.h"
#include "menus/GalleryControl.h"
#include "menus/GalleryWidget.h"
#include "resources/ImageManager.h"
#include "ui/ParallaxController.h"
#include "graphics/ScreenScaler.h"
#include "ui/XmlDocumentCache.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

// Builds a live widget tree once and then moves it one step per call, so that the benchmark times
// updates and not setup. The constructor installs the device and application, then hangs the
// gallery, its control, the moved widgets and the parallax controller under one root, where "../"
// paths link them as siblings. Each frame asks the gallery for a neighbouring page and updates the
// whole tree from the root. The destructor takes the tree apart before it clears the global
// instances.
struct GalleryRig {
    static constexpr int kPages = 20;
    static constexpr int kItems = 50;

    Application application;
    Widget root{"root"};
    // These three point at widgets handed to the root as owned children, so they must not be
    // deleted here or used after the root drops its children.
    GalleryWidget* gallery = nullptr;
    GalleryControl* control = nullptr;
    ParallaxController* parallax = nullptr;
    int frames = 0;
    bool forward = true;

    GalleryRig()
    {
        // The sample bundle's gallery row files, read through a device.
        Device::setInstance(new NullDevice);
        Application::setInstance(&application);
        application.setDataRoot((BuildPaths::sourceDir() + "/bundle"));
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        // The row files from the tablet's folder; their pictures are sized
        // stand-ins (an update draws nothing).
        application.chooseAspect();
        for (const char* picture : {"gallery/dot_on.png", "gallery/dot_off.png", "gallery/prev.png", "gallery/next.png"})
            application.getImageManager()->addImage(picture, std::make_unique<SizedImage>(16, 16));
        root.setFrame(ofRectangle(0, 0, 1024, 768));

        gallery = new GalleryWidget("gallery");
        gallery->setFrame(ofRectangle(272, 168, 480, 240));
        for (int i = 0; i < kPages; ++i)
            add(*gallery, new Widget("page_" + std::to_string(i)));
        add(root, gallery);

        TiXmlElement row("GalleryControl");
        row.SetAttribute("scroll", "../gallery");
        row.SetAttribute("offset", "4");
        row.SetAttribute("dot", "interface/gallery_dot.xml");
        row.SetAttribute("prev", "interface/gallery_prev.xml");
        row.SetAttribute("next", "interface/gallery_next.xml");
        control = new GalleryControl("gallery_control");
        control->loadFromXml("bench.xml", &row);
        add(root, control);

        TiXmlElement moves("ParallaxController");
        for (int i = 0; i < kItems; ++i) {
            // InsertEndChild stores a copy, so this local element may go out of scope on each
            // pass. Item 3, for example, gets from_x 3, to_x -30 and to_y 3.
            TiXmlElement item("Item");
            item.SetAttribute("path", "../item_" + std::to_string(i));
            item.SetAttribute("from_x", std::to_string(i));
            item.SetAttribute("to_x", std::to_string(-10 * i));
            item.SetAttribute("to_y", std::to_string(i));
            moves.InsertEndChild(item);
            auto* target = new Widget("item_" + std::to_string(i));
            target->setFrame(ofRectangle(0, 0, 10, 10));
            add(root, target);
        }
        TiXmlElement source("Source");
        source.SetAttribute("path", "../gallery");
        moves.InsertEndChild(source);
        parallax = new ParallaxController("parallax");
        parallax->loadFromXml("bench.xml", &moves);
        add(root, parallax);

        root.willAppear();
        root.didAppear();
        // One frame runs here, so first-update work falls outside the timed loop.
        frame();
    }

    // The body runs before the members are destroyed, so the children go while both global
    // instances are still set. The root member is then destroyed before the application, in
    // reverse order of declaration.
    ~GalleryRig()
    {
        root.willDisappear();
        root.didDisappear();
        root.removeAllChildren();
        XmlDocumentCache::purge();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr); // deletes it
    }

    // Ownership is set before the child is attached, so callers can pass a fresh allocation and
    // keep no duty to free it.
    static void add(Widget& parent, Widget* child)
    {
        child->setOwnedByParent(true);
        parent.addChild(child, 100, false);
    }

    void frame()
    {
        // Glides towards one end, then back towards the other.
        if (gallery->getCurrentIndex() == kPages - 1)
            forward = false;
        else if (gallery->getCurrentIndex() == 0)
            forward = true;
        // With 20 pages, index 19 switches to showPrevious and index 0 to showNext, while 1 to 18
        // keep the stored direction.
        if (forward)
            gallery->showNext();
        else
            gallery->showPrevious();
        ++frames;
        // A fixed step keeps the simulated time per frame independent of how fast the benchmark
        // runs.
        root.update(JTime::fromMilliseconds(16));
    }
};

void BM_GalleryParallaxUpdate(benchmark::State& state)
{
    GalleryRig rig;
    for (auto _ : state)
        rig.frame();
    // The counter is read around one extra untimed frame, giving that frame's own count and not an
    // average.
    uint64_t before = benchAllocations.load();
    rig.frame();
    // C++17 evaluates the right side of an assignment first, so allocations made by the counters
    // lookup are not included.
    state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
    state.counters["dots"] = static_cast<double>(rig.control->getDots().size());
    state.counters["items"] = static_cast<double>(rig.parallax->getItems().size());
}
BENCHMARK(BM_GalleryParallaxUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
