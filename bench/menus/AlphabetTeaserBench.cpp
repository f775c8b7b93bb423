// The alphabetical list filled with 500 elements (names worked out once per
// fill, then sorted by the finished keys), and one frame of a teaser stage
// with ten running effectors; steady teaser frames should allocate nothing.
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/NullDevice.h"

#include "application/Application.h"
#include "graphics/ScreenScaler.h"
#include "menus/AlphabetWidget.h"
#include "menus/LayoutTeaser.h"
#include "model/GameElementInfo.h"
#include "ui/XmlDocumentCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One benchmark refills a list from 500 made-up elements, the other steps a teaser built from
// generated XML. The list fetches its elements through a plain function, which is why records and
// map are globals: the map holds bare pointers, and gRecords owns what they point to. Each
// benchmark creates its own AlphabetBenchApp first, because that installs the device and the
// application as current instances and removes them again when it goes.
std::vector<std::unique_ptr<GameElementInfo>> gRecords;
Game::ElementMap gElements;

// Returned by value, so each call copies the map, though not the records behind it.
Game::ElementMap benchElements()
{
    return gElements;
}

// An application over a scratch data folder with one screen file.
struct AlphabetBenchApp {
    AlphabetBenchApp()
    {
        Device::setInstance(new NullDevice);
        ScreenScaler::instance().setDesignSize(1024, 768);
        Application::setInstance(&application);
        application.setDataRoot(data.path);
        application.setDocumentsRoot(data.path);
    }
    // The instances are cleared in the destructor's body, before the application member is
    // destroyed, so no global pointer to a dead object remains.
    ~AlphabetBenchApp()
    {
        XmlDocumentCache::purge();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    void writeLayout(const std::string& name, const std::string& text)
    {
        std::string folder = data.path + "/aspect";
        // The error_code form does not throw; its result is not looked at.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::ofstream(folder + "/" + name) << text;
    }

    ScratchFolder data;
    Application application;
};

void BM_AlphabetFill500(benchmark::State& state)
{
    AlphabetBenchApp app;
    // Records of an earlier call are dropped together with the map, whose pointers into them would
    // otherwise dangle.
    gRecords.clear();
    gElements.clear();
    for (int i = 0; i < 500; ++i) {
        char name[16];
        // Because 7 and 26 share no factor, the first letter runs through the whole alphabet
        // before repeating: A000, H001, O002, V003, C004. The number keeps the names unique.
        std::snprintf(name, sizeof name, "%c%03d", 'A' + (i * 7) % 26, i);
        gRecords.push_back(std::make_unique<GameElementInfo>(LogicElementInfo(name, "G", false, false, "", "", false)));
        // The pointer stays valid when the vector grows, as only the unique_ptr moves and not the
        // record.
        gElements[name] = gRecords.back().get();
    }
    AlphabetWidget list;
    list.setFrame(ofRectangle(0, 0, 400, 600));
    list.setElementSource(&benchElements);
    for (auto _ : state)
        list.fillContent();
    state.counters["images"] = static_cast<double>(list.getElementImages().size());
    state.counters["groups"] = list.getGroupCount();
}
BENCHMARK(BM_AlphabetFill500)->Unit(benchmark::kMillisecond);

void BM_TeaserFrameTenEffectors(benchmark::State& state)
{
    AlphabetBenchApp app;
    std::string items;
    std::string actions;
    for (int i = 0; i < 10; ++i) {
        items += "<Image name=\"i" + std::to_string(i) + "\" width=\"10\" height=\"10\"/>";
        // Even items get move_sin and odd ones rotate_speed, five of each, all with the same
        // attributes.
        actions += std::string("<Action name=\"") + (i % 2 == 0 ? "move_sin" : "rotate_speed") + "\" item=\"i" +
                   std::to_string(i) + "\" speed=\"30\" speed_x=\"1\" amp_x=\"5\"/>";
    }
    app.writeLayout("bench_teaser.xml", "<Layout name=\"Teaser\">" + items + "<Stage time=\"100000\">" + actions +
                                            "</Stage></Layout>");
    LayoutTeaser teaser;
    teaser.setXmlFile("bench_teaser.xml");
    teaser.willAppear();
    teaser.didAppear();
    const JTime frame = JTime::fromMilliseconds(16);
    // Ten frames run before the counter is read, so allocations made while the stage starts are
    // not charged to the steady frames.
    for (int i = 0; i < 10; ++i)
        teaser.update(frame);
    uint64_t before = benchAllocations.load();
    for (auto _ : state)
        teaser.update(frame);
    uint64_t allocations = benchAllocations.load() - before;
    state.counters["effectors"] = static_cast<double>(teaser.getEffectors().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TeaserFrameTenEffectors)->Unit(benchmark::kMicrosecond);

} // namespace
