// The keyframe and SWF animation players: one animation of 100 tracks of 10
// keyframes each (position, colour, scale and rotation tracks on 100 widgets)
// stepped once per frame; the load of an SWF animation file of 30 frames of 20
// textured nodes, with the file read and parsed (cold) and with its document
// cached; and the per-frame update of that animation.
#include "../AllocationCounter.h"
#include "../../fuzz/FuzzMapDevice.h"

#include "animation/JAnim.h"
#include "animation/SWFAnim.h"
#include "application/Application.h"
#include "core/Factory.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "ui/Widget.h"
#include "ui/WidgetClasses.h"
#include "ui/XmlDocumentCache.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

constexpr int kTracks = 100;
constexpr int kFramesPerTrack = 10;
constexpr int kSwfFrames = 30;
// The root node counts as one of these, so a frame has one untextured root and 19 textured
// children.
constexpr int kSwfNodes = 20;

// A picture of a size without pixels.
class BenchPicture : public ScalingImage {
public:
    // Only the size has a value here; reload() does nothing, so no picture file has to exist for
    // the benchmarks.
    float getWidth() override { return 32.0f; }
    float getHeight() override { return 8.0f; }
    void reload() override {}
};

// A device serving files from memory and an application over it, with the
// widget classes registered and a few pictures in the image cache.
struct AnimationWorld {
    // Plain pointers that this struct never deletes: tearing down the static world at exit leaves
    // the registered device and application in place.
    FuzzMapDevice* device = new FuzzMapDevice;
    Application* application = new Application;

    AnimationWorld()
    {
        registerWidgetClasses();
        Device::setInstance(device);
        Application::setInstance(application);
        application->setDataRoot("/bench");
        // The names t0 to t3 match the n % 4 in swfFile(), so each textured node finds its picture
        // in the cache: node 5 takes anim/t1.png. A changed count here has to be changed there
        // too.
        for (int i = 0; i < 4; ++i)
            application->getImageManager()->addImage("anim/t" + std::to_string(i) + ".png",
                                                     std::make_unique<BenchPicture>());
        // The key is the path the application itself builds, so the data root must be set before
        // this line; a later load that resolves "anim/bench.xml" the same way then finds the text
        // in memory.
        device->files[application->getAspectPath("anim/bench.xml")] = swfFile();
    }

    // Builds the whole animation as text: every frame repeats the same tree and differs only in
    // its id. The root's matrix is the identity moved by 100,100. Each child is turned by 45
    // degrees (0.7071 is both sine and cosine) and shifted by its own index, so node 7 sits at
    // 7,3.
    static std::string swfFile()
    {
        std::string text = "<Animation><FPS>24</FPS><Frames>";
        for (int f = 0; f < kSwfFrames; ++f) {
            text += "<Frame id=\"f" + std::to_string(f) + "\"><Node name=\"root\" matrix=\"1,0,0,1,100,100\">";
            for (int n = 1; n < kSwfNodes; ++n)
                text += "<Node name=\"n" + std::to_string(n) + "\" texture=\"anim/t" + std::to_string(n % 4) +
                        ".png\" matrix=\"0.7071,0.7071,-0.7071,0.7071," + std::to_string(n) + ",3\"/>";
            text += "</Node></Frame>";
        }
        return text + "</Frames></Animation>";
    }
};

// Built on the first call, so a run that selects none of these benchmarks pays nothing. The
// benchmarks call it for its side effects and ignore the result.
AnimationWorld& world()
{
    static AnimationWorld instance;
    return instance;
}

// One track for widget "w<index>", with the kind chosen by index % 4: track 5 is a colour track.
// The value (k * 37) % 256 changes from one keyframe to the next; keyframe 1 gives 37, which is 25
// in hex and so colour ff258040, and keyframe 7 wraps from 259 to 3. Times run from 0 to 90 in
// steps of 10.
std::string trackXml(int index)
{
    // Each entry is a printf format with exactly one integer, holding the element name and its
    // first attribute; the bracket and the time are added around it. A new kind must keep to one
    // integer and fit the 96-byte buffer.
    static const char* const kinds[] = {"PositionFrame pos=\"%d, 5\"", "ColorFrame color=\"ff%02x8040\"",
                                        "ScaleFrame scale=\"1.%d, 1\"", "RotateFrame angle=\"%d\""};
    std::string text = "<Target name=\"w" + std::to_string(index) + "\">";
    for (int k = 0; k < kFramesPerTrack; ++k) {
        char frame[96];
        std::snprintf(frame, sizeof frame, kinds[index % 4], (k * 37) % 256);
        text += "<" + std::string(frame) + " time=\"" + std::to_string(k * 10) + "\"/>";
    }
    return text + "</Target>";
}

void BM_KeyframePlayerUpdate(benchmark::State& state)
{
    world();
    Widget screen("screen");
    for (int i = 0; i < kTracks; ++i) {
        // The names must equal those trackXml() writes as targets, w0 to w99, for the tracks to
        // have widgets to move. The screen owns the widgets once they are added.
        auto* widget = new Widget("w" + std::to_string(i));
        widget->setOwnedByParent(true);
        screen.addChild(widget, 0, false);
    }
    std::string xml = "<Anim name=\"bench\">";
    for (int i = 0; i < kTracks; ++i)
        xml += trackXml(i);
    xml += "</Anim>";
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // Declared after the screen and the document, so it is destroyed before the widgets it is
    // bound to.
    std::unique_ptr<JAnim> anim(im::Factory::create<JAnim>("Anim"));
    anim->load(document.RootElement());
    anim->bind(&screen);
    anim->reset();
    const JTime frame = JTime::fromMilliseconds(16.0);
    // This first update takes any one-time work, so that the allocations counted next are those of
    // a running animation.
    anim->update(frame);

    uint64_t before = benchAllocations.load();
    anim->update(frame);
    uint64_t steady = benchAllocations.load() - before;
    for (auto _ : state)
        anim->update(frame); // the clock never passes 90 s while measured
    state.counters["allocations_per_update"] = static_cast<double>(steady);
    state.counters["tracks"] = kTracks;
}
BENCHMARK(BM_KeyframePlayerUpdate)->Unit(benchmark::kMicrosecond);

// One load from start to end. The tiny SWFAnim element is parsed and the player is built and
// destroyed in both variants; only the purge, and the read and parse it forces, differ. The purge
// itself falls within the measured time.
void loadSwf(bool cold)
{
    if (cold)
        XmlDocumentCache::purge();
    TiXmlDocument document;
    document.Parse("<SWFAnim ani=\"anim/bench.xml\"/>");
    SWFAnim swf;
    swf.loadFromXml("screen.xml", document.RootElement());
    benchmark::DoNotOptimize(swf.getFrameCount());
}

void BM_SWFLoadCold(benchmark::State& state)
{
    world();
    for (auto _ : state)
        loadSwf(true);
    state.counters["nodes"] = kSwfFrames * kSwfNodes;
}
BENCHMARK(BM_SWFLoadCold)->Unit(benchmark::kMillisecond);

void BM_SWFLoadCached(benchmark::State& state)
{
    world();
    // Fills the document cache before timing, so the first measured pass is already a hit, even
    // when the cold benchmark ran just before or not at all.
    loadSwf(false);
    for (auto _ : state)
        loadSwf(false);
    state.counters["nodes"] = kSwfFrames * kSwfNodes;
}
BENCHMARK(BM_SWFLoadCached)->Unit(benchmark::kMillisecond);

void BM_SWFUpdate(benchmark::State& state)
{
    world();
    TiXmlDocument document;
    document.Parse("<SWFAnim ani=\"anim/bench.xml\"/>");
    SWFAnim swf;
    // 30 frames at 24 per second last 1.25 s, or about 78 updates of 16 ms, so a longer run goes
    // on past the first play-through.
    swf.loadFromXml("screen.xml", document.RootElement());
    const JTime frame = JTime::fromMilliseconds(16.0);
    swf.update(frame);
    uint64_t before = benchAllocations.load();
    swf.update(frame);
    uint64_t steady = benchAllocations.load() - before;
    for (auto _ : state)
        swf.update(frame);
    state.counters["allocations_per_update"] = static_cast<double>(steady);
}
BENCHMARK(BM_SWFUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
