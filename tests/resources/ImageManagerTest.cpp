// The image cache on a headless GL context: lookups through the resolution
// levels, size suffixes and shrink factors, references and purges, by-path
// pictures, and the loader thread with its shared context.
#include "ImageCacheTestSupport.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "graphics/HeadlessFrame.h"
#include "graphics/ScalingImage.h"
#include "platform/ios/iOSDevice.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

struct Traced {
    std::string key;
    std::thread::id thread;
};

// Notes every load of an entry.
class LoadTrace {
public:
    explicit LoadTrace(ImageManager& cache)
    {
        cache.setTraceHook([this](const std::string& key, std::thread::id thread) {
            std::lock_guard<std::mutex> lock(mutex_);
            loads_.push_back({key, thread});
        });
    }
    std::vector<Traced> loads()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return loads_;
    }
    size_t count() { return loads().size(); }

private:
    std::mutex mutex_;
    std::vector<Traced> loads_;
};

const char* stateName(ImageEntryState state)
{
    switch (state) {
    case ImageEntryState::Loading:
        return "Loading";
    case ImageEntryState::Loaded:
        return "Loaded";
    case ImageEntryState::Failed:
        return "Failed";
    case ImageEntryState::TexturePending:
        return "TexturePending";
    }
    return "?";
}

// "state refCount" of the name's entry at the level, or "absent".
std::string describe(ImageCacheEnvironment& env, const std::string& name, int level)
{
    ImageManager::EntryInfo info;
    if (!env.entry(name, level, info))
        return "absent";
    return std::string(stateName(info.state)) + " " + std::to_string(info.refCount);
}

std::vector<std::string> gridNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "grid/g%02d.png", i);
        names.push_back(name);
    }
    return names;
}

class ImageCache : public HeadlessFrame {};

} // namespace

TEST_F(ImageCache, LookupsThroughLevelsSuffixesAndShrinkFactors)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    LoadTrace trace(cache);
    cache.setShrinkFactor("shrink2.png", 2.0f);
    cache.setShrinkFactor("shrinkonly.png", 2.0f);
    cache.setShrinkFactor("shrink15.png", 1.5f);
    cache.setShrinkFactor("shrink15.png", 3.0f); // the first factor stays

    struct Case {
        const char* name;
        float pixelWidth, pixelHeight, baseScale, downscale, effectiveScale;
        const char* level0;
        const char* level1;
    };
    const Case cases[] = {
        {"lowonly.png", 6, 4, 1, 1, 2, "Failed 0", "Loaded 1"},
        {"both.png", 8, 8, 1, 1, 1, "Loaded 1", "absent"},
        {"suffixed", 4, 4, 2, 1, 2, "Loaded 1", "absent"},
        // The half-size file of the level of scale 2, drawn twice as large.
        {"shrink2.png", 5, 3, 2, 1, 2, "Loaded 1", "absent"},
        // No half-size file: the preferred one shrunk, sizes rounded up.
        {"shrinkonly.png", 5, 3, 1, 2, 2, "Loaded 1", "absent"},
        {"shrink15.png", 8, 8, 1, 1.5f, 1.5f, "Loaded 1", "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScalingImage* image = cache.getImage(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getUnscaledWidth(), c.pixelWidth);
        EXPECT_EQ(image->getUnscaledHeight(), c.pixelHeight);
        EXPECT_FLOAT_EQ(image->getBaseScale(), c.baseScale);
        EXPECT_FLOAT_EQ(image->getLoadDownscale(), c.downscale);
        EXPECT_FLOAT_EQ(image->getEffectiveScale(), c.effectiveScale);
        // Design units at pixel scale 2.
        EXPECT_FLOAT_EQ(image->getWidth(), c.pixelWidth * c.effectiveScale / 2.0f);
        EXPECT_EQ(describe(env, c.name, 0), c.level0);
        EXPECT_EQ(describe(env, c.name, 1), c.level1);
        EXPECT_TRUE(image->getTextureReference().isAllocated());
    }

    // The empty name: nothing, and no entry.
    const size_t entries = cache.dumpEntries().size();
    EXPECT_EQ(cache.getImage(""), nullptr);
    EXPECT_EQ(cache.dumpEntries().size(), entries);

    // A name missing everywhere fails at every level once; later lookups load nothing.
    const size_t loads = trace.count();
    EXPECT_EQ(cache.getImage("nothing.png"), nullptr);
    EXPECT_EQ(describe(env, "nothing.png", 0), "Failed 0");
    EXPECT_EQ(describe(env, "nothing.png", 1), "Failed 0");
    EXPECT_EQ(trace.count(), loads + 2);
    EXPECT_EQ(cache.getImage("nothing.png"), nullptr);
    EXPECT_EQ(trace.count(), loads + 2);
}

TEST_F(ImageCache, ReferencesAndPurges)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    ScalingImage* first = cache.getImage("both.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.getImage("both.png"), first);
    cache.releaseImage("both.png");
    EXPECT_EQ(describe(env, "both.png", 0), "Loaded 1");
    EXPECT_FALSE(cache.purgeUnused());
    EXPECT_EQ(describe(env, "both.png", 0), "Loaded 1");
    cache.releaseImage("both.png");
    EXPECT_TRUE(cache.purgeUnused());
    EXPECT_EQ(describe(env, "both.png", 0), "absent");

    // Releases of a name never looked up, or once too often, change nothing.
    ASSERT_NE(cache.getImage("lowonly.png"), nullptr);
    cache.releaseImage("lowonly.png");
    cache.releaseImage("lowonly.png");
    cache.releaseImage("never.png");
    EXPECT_EQ(describe(env, "lowonly.png", 0), "Failed 0");
    EXPECT_EQ(describe(env, "lowonly.png", 1), "Loaded 0");
    EXPECT_EQ(describe(env, "never.png", 0), "absent");
    ASSERT_NE(cache.getImage("lowonly.png"), nullptr);
    EXPECT_EQ(describe(env, "lowonly.png", 1), "Loaded 1");
    cache.releaseImage("lowonly.png");

    // A preloaded picture nobody fetched goes with the next purge; failures stay.
    cache.preloadImage("suffixed", false, false, 0);
    cache.preloadImage("both.png", false, true, 0); // skipped
    ASSERT_TRUE(env.waitFor({"suffixed"}, ImageEntryState::Loaded));
    EXPECT_EQ(describe(env, "suffixed", 0), "Loaded 0");
    EXPECT_TRUE(cache.purgeUnused());
    EXPECT_EQ(describe(env, "suffixed", 0), "absent");
    EXPECT_EQ(describe(env, "both.png", 0), "absent");
    EXPECT_EQ(describe(env, "lowonly.png", 0), "Failed 0");
    EXPECT_FALSE(cache.purgeUnused());
}

TEST_F(ImageCache, PicturesByPath)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    const std::string picture = env.copyToDocuments("both.png", "pic.png");
    ScalingImage* image = cache.getImageByPath(picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(env.device().paths(), std::vector<std::string>{picture});
    EXPECT_FLOAT_EQ(image->getEffectiveScale(), 1.0f);
    ImageManager::EntryInfo info;
    ASSERT_TRUE(cache.findEntry(ImageManager::getPathKey(picture), info));
    EXPECT_EQ(info.refCount, 1);
    cache.releaseImageByPath(picture);
    ASSERT_TRUE(cache.findEntry(ImageManager::getPathKey(picture), info));
    EXPECT_EQ(info.refCount, 0);

    // Stored at half size.
    env.copyToDocuments("suffixed_2.png", "x_2.png");
    ScalingImage* half = cache.getImageByPath(env.dir().file("x"));
    ASSERT_NE(half, nullptr);
    EXPECT_FLOAT_EQ(half->getBaseScale(), 2.0f);

    // A download that has not arrived yet is looked for again next time.
    const std::string late = env.dir().file("late.png");
    EXPECT_EQ(cache.getImageByPath(late), nullptr);
    EXPECT_FALSE(cache.findEntry(ImageManager::getPathKey(late), info));
    env.copyToDocuments("both.png", "late.png");
    EXPECT_NE(cache.getImageByPath(late), nullptr);
}

TEST(ImageCacheDevice, LoadImageForwardsToTheImage)
{
    TempDir dir;
    iOSDevice device(dir.path());
    EXPECT_EQ(device.loadImage(ImageCacheEnvironment::kRoot + "/resolution/2048x1536/both.png", 1, nullptr),
              OF_IMAGE_NOT_LOADED);
    ofImage image;
    // No GL context on this thread: decoded, no texture, pixels kept.
    EXPECT_EQ(device.loadImage(ImageCacheEnvironment::kRoot + "/resolution/2048x1536/both.png", 0, &image),
              OF_IMAGE_NO_TEXTURE);
    EXPECT_EQ(image.getPixelStore().width, 8);
    ofImage other;
    EXPECT_EQ(device.loadImage(dir.file("missing.png"), 0, &other), OF_IMAGE_NOT_LOADED);
}

TEST_F(ImageCache, FortyPicturesPreloadedOnTheLoaderThreadDraw)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    LoadTrace trace(cache);
    const std::vector<std::string> names = gridNames(40);
    for (const std::string& name : names)
        cache.preloadImage(name, false, false, 0);
    ASSERT_TRUE(env.waitFor(names, ImageEntryState::Loaded)) << "not all loaded within 10 s";
    for (const std::string& name : names)
        EXPECT_EQ(describe(env, name, 0), "Loaded 0") << name;
    std::vector<Traced> loads = trace.loads();
    EXPECT_EQ(loads.size(), names.size());
    for (const Traced& load : loads)
        EXPECT_NE(load.thread, std::this_thread::get_id()) << load.key;

    // The main thread decodes nothing now, and every texture is complete.
    clearToBlue();
    for (size_t i = 0; i < names.size(); ++i) {
        ScalingImage* image = cache.getImage(names[i]);
        ASSERT_NE(image, nullptr) << names[i];
        image->draw(static_cast<float>(i % 8) * 12.0f, static_cast<float>(i / 8) * 12.0f);
    }
    EXPECT_EQ(trace.count(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const uint8_t* source = env.cache().getImage(names[i])->getPixels();
        EXPECT_EQ(source, nullptr) << "pixels are freed after the upload";
        cache.releaseImage(names[i]);
        const int index = static_cast<int>(i);
        const Rgba expected{static_cast<uint8_t>(40 + (index * 53) % 200), static_cast<uint8_t>(30 + (index * 97) % 210),
                            static_cast<uint8_t>(20 + (index * 151) % 220), 255};
        const int x = static_cast<int>(i % 8) * 24;
        const int y = static_cast<int>(i / 8) * 24;
        for (auto [dx, dy] : {std::pair{1, 1}, std::pair{4, 4}, std::pair{6, 6}})
            EXPECT_TRUE(near(pixel(x + dx, y + dy), expected, 2)) << names[i];
        EXPECT_EQ(describe(env, names[i], 0), "Loaded 1");
    }
}

TEST_F(ImageCache, LoaderServesTheNewestRequestFirst)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    LoadTrace trace(cache);
    cache.holdLoader(true);
    const std::vector<std::string> names = gridNames(3);
    for (const std::string& name : names)
        cache.preloadImage(name, false, false, 0);
    EXPECT_EQ(cache.getPreloadRequests(), names);
    cache.holdLoader(false);
    ASSERT_TRUE(env.waitFor(names, ImageEntryState::Loaded));
    std::vector<Traced> loads = trace.loads();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].key, cache.getKey(names[2], 0));
    EXPECT_EQ(loads[1].key, cache.getKey(names[1], 0));
    EXPECT_EQ(loads[2].key, cache.getKey(names[0], 0));
}

TEST_F(ImageCache, TexturesDecodedWithoutGlAreMadeByTheNextLookup)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    std::thread plain([&cache] { cache.loadInBackground("both.png", false, 0); });
    plain.join();
    EXPECT_EQ(describe(env, "both.png", 0), "TexturePending 0");
    // The lookup only makes the texture; the picture is the one decoded there.
    LoadTrace trace(cache);
    ScalingImage* image = cache.getImage("both.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(trace.count(), 0u);
    EXPECT_EQ(describe(env, "both.png", 0), "Loaded 1");
    clearToBlue();
    image->draw(10, 10);
    EXPECT_TRUE(near(pixel(24, 24), Rgba{255, 0, 0, 255}, 2));
    cache.releaseImage("both.png");

    // Out of texture memory while making it: the entry is dropped and the
    // lookup loads the picture afresh.
    std::thread second([&cache] { cache.loadInBackground("grid/g01.png", false, 0); });
    second.join();
    EXPECT_EQ(describe(env, "grid/g01.png", 0), "TexturePending 0");
    GlCalls::get().injectOutOfMemory = 1;
    EXPECT_NE(cache.getImage("grid/g01.png"), nullptr);
    EXPECT_EQ(GlCalls::get().injectOutOfMemory, 0);
    // Decoded on the plain thread, then again here.
    ASSERT_EQ(trace.count(), 2u);
    EXPECT_EQ(trace.loads()[1].thread, std::this_thread::get_id());
    EXPECT_EQ(describe(env, "grid/g01.png", 0), "Loaded 1");

    // A synchronous lookup on a thread without GL leaves the texture pending.
    std::thread other([&cache] { EXPECT_EQ(cache.getImage("shrink15.png"), nullptr); });
    other.join();
    EXPECT_EQ(describe(env, "shrink15.png", 0), "TexturePending 0");
    EXPECT_NE(cache.getImage("shrink15.png"), nullptr);
    EXPECT_EQ(describe(env, "shrink15.png", 0), "Loaded 1");
}

TEST_F(ImageCache, OutOfTextureMemory)
{
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    ASSERT_NE(cache.getImage("both.png"), nullptr);
    cache.releaseImage("both.png");

    // Synchronous: the unreferenced picture is purged and the load retried.
    GlCalls::get().injectOutOfMemory = 1;
    ScalingImage* image = cache.getImage("suffixed");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GlCalls::get().injectOutOfMemory, 0);
    EXPECT_EQ(describe(env, "suffixed", 0), "Loaded 1");
    EXPECT_EQ(describe(env, "both.png", 0), "absent");

    // On the loader thread the level fails at once.
    cache.holdLoader(true);
    cache.preloadImage("grid/g05.png", false, false, 0);
    GlCalls::get().injectOutOfMemory = 1;
    cache.holdLoader(false);
    ASSERT_TRUE(env.waitFor({"grid/g05.png"}, ImageEntryState::Failed));
    EXPECT_EQ(GlCalls::get().injectOutOfMemory, 0);
}

TEST_F(ImageCache, AspectChangeClearsTheLevelsAndDestructionJoinsTheLoader)
{
    std::atomic<int> loads{0};
    {
        ImageCacheEnvironment env;
        ImageManager& cache = env.cache();
        cache.setTraceHook([&loads](const std::string&, std::thread::id) { ++loads; });
        EXPECT_FALSE(cache.onEvent(Event(kSystemAspectChangingEvent)));
        EXPECT_EQ(cache.getResolutionCount(), 0);
        EXPECT_EQ(env.application().getResolutionPath("x.png", 0), "");
        cache.setResolution(0, ImageResolution{"2048x1536", 1.0f});
        for (const std::string& name : gridNames(40))
            cache.preloadImage(name, false, false, 0);
    }
    // The loader has stopped with the manager: nothing loads afterwards.
    const int after = loads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(loads.load(), after);
}

// The loader's context under the x11 driver too: the forty pictures run in a
// child of this program on a private X server (the driver keeps per-thread
// state to the end, which the child's leak checker is told to ignore).
TEST(ImageCacheUnderX11, FortyPicturesPreloadedOnTheLoaderThreadDraw)
{
    XvfbServer xvfb;
    if (!xvfb.ok())
        GTEST_SKIP() << "Xvfb is not available";
    std::string output;
    // intercept_tls_get_addr=0: the toolchain's sanitizer runtime misreads dynamic TLS blocks; remove when it no longer does.
    const int code = runCommand("ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0 SDL_VIDEODRIVER=x11 DISPLAY=" + xvfb.display() +
                                    " /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter=ImageCache.FortyPicturesPreloadedOnTheLoaderThreadDraw",
                                output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// The loader shares the context of the window that was given a main context
// last (the game's), not that of the first window the process opened.
TEST(ImageCacheContext, TheLoaderSharesTheMainWindowsContext)
{
    setenv("LP_NUM_THREADS", "0", 0);
    GLTestContext probe(4, 4);
    GLTestContext game(16, 16);
    ASSERT_TRUE(probe.ok() && game.ok()) << game.error();
    ASSERT_EQ(SDL_GL_GetCurrentContext(), game.window().mainContext());
    EXPECT_EQ(HostWindow::mainWindow(), &game.window());
    ImageCacheEnvironment env;
    env.cache().preloadImage("both.png", false, false, 0);
    EXPECT_TRUE(env.waitFor({"both.png"}, ImageEntryState::Loaded)) << describe(env, "both.png", 0);
}
