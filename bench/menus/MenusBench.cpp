// The main menu's carousel from the sample bundle (tablet screens): one frame
// (update and render) of the gallery box with its 150 stars, recorded by the
// tests' drawing recorder over pictures without pixels and drawn on headless
// GL with the bundle's pictures; steady frames should allocate nothing. And
// one add to the notification log holding 1,000 entries, the rewrite of its
// file included (the log has no bound). The options redraw and a frame of the
// credits show.
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "support/GLTestContext.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"

#include "application/Application.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "menus/CreditsBase.h"
#include "menus/LayoutCredits.h"
#include "menus/LayoutOptionsLandscape.h"
#include "menus/MainMenuGallery.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "resources/ImageManager.h"
#include "ui/XmlDocumentCache.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// An application over the sample bundle's tablet screens, its documents in a
// scratch folder; with `realPictures` false the gallery's pictures are sized
// stand-ins that draw nothing.
struct MenusBenchApp {
    explicit MenusBenchApp(bool realPictures)
    {
        Device::setInstance(new NullDevice);
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        Application::setInstance(&application);
        application.setDataRoot(BuildPaths::sourceDir() + "/bundle");
        application.setDocumentsRoot(documents.path);
        application.chooseAspect();
        application.chooseResolution();
        application.createConfig();
        if (!realPictures) {
            ImageManager* cache = application.getImageManager();
            for (const std::string& star : MainMenuGallery::kStarPictures)
                cache->addImage(star, std::make_unique<SizedImage>(10, 10, star));
            for (int k = 0; k < 5; ++k)
                cache->addImage("play_menu/item_" + std::to_string(k) + ".png", std::make_unique<SizedImage>(112, 112));
            for (const char* name : {"play_menu/rays.png", "play_menu/moon.png", "gallery/dot_on.png",
                                     "gallery/dot_off.png", "gallery/prev.png", "gallery/next.png"})
                cache->addImage(name, std::make_unique<SizedImage>(16, 16));
        }
    }
    ~MenusBenchApp()
    {
        XmlDocumentCache::purge();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    ScratchFolder documents;
    Application application;
};

// The sample main menu's gallery box, alone under a root of the screen's size.
struct GalleryFrame {
    GalleryFrame()
    {
        std::srand(1);
        menu.loadXmlFile("main_menu.xml");
        box = menu.findChild("gallery_box", false);
        box->detachFromParent();
        box->setOwnedByParent(true);
        root.setFrame(ofRectangle(0, 0, 1024, 768));
        root.addChild(box, 0, true);
        root.willAppear();
        root.didAppear();
        gallery = dynamic_cast<MainMenuGallery*>(box->findChild("gallery", false));
    }
    ~GalleryFrame()
    {
        root.willDisappear();
        root.didDisappear();
        root.removeAllChildren();
    }
    // The row glides one item on, then back, by turns every 8 frames.
    void frame()
    {
        switch (++frames % 16) {
        case 0:
            gallery->showNext();
            break;
        case 8:
            gallery->showPrevious();
            break;
        default:
            break;
        }
        root.update(JTime::fromMilliseconds(16));
        root.render();
    }

    Widget menu{"MainMenu"};
    Widget root{"root"};
    Widget* box = nullptr;
    MainMenuGallery* gallery = nullptr;
    int frames = 0;
};

// Times the frames, counting their allocations; `between` runs after each
// frame outside the timing.
template <class Between>
void measureFrames(benchmark::State& state, GalleryFrame& frame, Between between)
{
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        frame.frame();
        allocations += benchAllocations.load() - before;
        state.PauseTiming();
        between();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["stars"] = static_cast<double>(frame.gallery->getStars().size());
    state.counters["items"] = static_cast<double>(frame.gallery->getItemCount());
}

void BM_MainMenuGalleryRecorded(benchmark::State& state)
{
    MenusBenchApp app(false);
    DrawRecorder recorder;
    GalleryFrame frame;
    for (int i = 0; i < 4; ++i) {
        recorder.clear();
        frame.frame();
    }
    recorder.clear();
    measureFrames(state, frame, [&recorder] { recorder.clear(); });
}
BENCHMARK(BM_MainMenuGalleryRecorded)->Unit(benchmark::kMicrosecond);

void BM_MainMenuGalleryGL(benchmark::State& state)
{
    static GLTestContext& gl = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(1024, 768);
    }();
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    MenusBenchApp app(true);
    GalleryFrame frame;
    ofEnableAlphaBlending();
    for (int i = 0; i < 4; ++i)
        frame.frame();
    glFinish();
    measureFrames(state, frame, [] {
        glFinish();
        gl.beginFrame();
    });
    glFinish();
}
BENCHMARK(BM_MainMenuGalleryGL)->Unit(benchmark::kMicrosecond);

void BM_NotificationAddTo1000(benchmark::State& state)
{
    MenusBenchApp app(false);
    const std::string path = app.application.getDocumentsPath(NotificationMng::kFileName);
    std::string full = "<Notifications>\n\t<NewInLogCount>3</NewInLogCount>\n";
    for (int i = 0; i < 1000; ++i)
        full += "\t<Notification>\n\t\t<Msg>HINT_RECHARGED</Msg>\n\t\t<Icon>/hint/hint_1_recharged.png</Icon>\n"
                "\t\t<Shown>1</Shown>\n\t\t<Time>" + std::to_string(1767225600 + i) + "</Time>\n\t</Notification>\n";
    full += "</Notifications>\n";
    auto refill = [&] { std::ofstream(path, std::ios::trunc) << full; };
    refill();
    NotificationMng log;
    int added = 0;
    for (auto _ : state) {
        log.add(new NotificationInfo("HINT_RECHARGED", "/hint/hint_1_recharged.png", "", "", ""));
        // Back to 1,000 entries now and then, outside the timing.
        if (++added % 50 == 0) {
            state.PauseTiming();
            refill();
            log.load();
            state.ResumeTiming();
        }
    }
    state.counters["entries"] = 1000;
}
BENCHMARK(BM_NotificationAddTo1000)->Unit(benchmark::kMicrosecond);

// The tablet's options screen of the sample: one redraw of every control
// (the work of a frame after any number of changes).
void BM_OptionsRedraw(benchmark::State& state)
{
    MenusBenchApp app(false);
    LayoutOptionsLandscape options;
    options.setXmlFile("options.xml");
    options.willAppear();
    options.update(JTime::fromMilliseconds(16));
    for (auto _ : state) {
        options.setControlsDirty();
        options.update(JTime::fromMilliseconds(16));
    }
    state.counters["redraws"] = static_cast<double>(options.getRedrawCount());
    options.willDisappear();
    options.didDisappear();
}
BENCHMARK(BM_OptionsRedraw)->Unit(benchmark::kMicrosecond);

// The sample credits screen's show: one frame (update and render, recorded
// over pictures without pixels) while an item plays on; the frames that pass
// from one item to the next are left out of the timing.
void BM_CreditsFrame(benchmark::State& state)
{
    MenusBenchApp app(false);
    DrawRecorder recorder;
    LayoutCredits credits;
    credits.setXmlFile("credits.xml");
    credits.willAppear();
    credits.didAppear();
    const JTime step = JTime::fromMilliseconds(16);
    uint64_t allocations = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        const Credits::Base* item = credits.getCurrentItem();
        const uint64_t before = benchAllocations.load();
        credits.update(step);
        credits.render();
        const uint64_t used = benchAllocations.load() - before;
        state.PauseTiming();
        if (credits.getCurrentItem() == item) {
            allocations += used;
            ++frames;
        }
        recorder.clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["items"] = static_cast<double>(credits.getItemCount());
    credits.willDisappear();
    credits.didDisappear();
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
