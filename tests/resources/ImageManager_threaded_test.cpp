// The image cache under load from two sides: the main thread takes, gives back
// and purges pictures while preloads of the same names keep the loader busy.
#include "ImageCacheTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "graphics/ScalingImage.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

TEST(ImageCacheThreads, GetsReleasesAndPurgesWhilePreloadsArrive)
{
    // The zero overwrite flag keeps a value already in the environment. The variable must be set
    // before the context exists, because llvmpipe reads it when the driver starts.
    setenv("LP_NUM_THREADS", "0", 0);
    GLTestContext gl(16, 16);
    ASSERT_TRUE(gl.ok()) << gl.error();
    ImageCacheEnvironment env;
    ImageManager& cache = env.cache();
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "grid/g%02d.png", i);
        names.push_back(name);
    }

    std::atomic<bool> done{false};
    std::thread preloader([&] {
        for (size_t i = 0; !done.load(); ++i) {
            cache.preloadImage(names[i % names.size()], false, false, 0);
            if (i % 8 == 7)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    // References still owed per name. Only the main thread touches this, so it needs no lock.
    std::vector<int> held(names.size(), 0);
    int found = 0;
    for (int round = 0; round < 2000; ++round) {
        // 7 shares no factor with 20: rounds 0, 1, 2, 3 take names 0, 7, 14, 1, and 20 rounds
        // visit each name once.
        const size_t index = static_cast<size_t>(round * 7) % names.size();
        if (ScalingImage* image = cache.getImage(names[index])) {
            ++found;
            ++held[index];
            EXPECT_GT(image->getWidth(), 0.0f);
        }
        const size_t other = static_cast<size_t>(round * 3 + 1) % names.size();
        // At most 1333 of the 2000 rounds release, so references are left for the drain below.
        if (held[other] > 0 && round % 3 != 0) {
            cache.releaseImage(names[other]);
            --held[other];
        }
        if (round % 50 == 0)
            cache.purgeUnused();
    }
    // Without the flag the join would never return. Joining before the loader stops means no
    // preload is requested after that.
    done = true;
    preloader.join();
    cache.stopLoader();
    EXPECT_EQ(found, 2000);
    for (size_t i = 0; i < names.size(); ++i)
        for (; held[i] > 0; --held[i])
            cache.releaseImage(names[i]);

    // With the test's own references returned, a count above zero would mean a preload had kept
    // one.
    for (const ImageManager::EntryInfo& info : cache.dumpEntries())
        EXPECT_EQ(info.refCount, 0) << info.key;
    cache.purgeUnused();
    EXPECT_TRUE(cache.dumpEntries().empty());

    // The aspect change clears the levels; other listeners still get the event.
    EXPECT_FALSE(sendNamedEvent(kSystemAspectChangingEvent));
    EXPECT_EQ(cache.getResolutionCount(), 0);
}
