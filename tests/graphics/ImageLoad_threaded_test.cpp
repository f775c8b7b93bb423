#include "graphics/ofImage.h"
#include "utils/ofUtils.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Images may be made and loaded on the image loader thread while the main
// thread makes its own: the library is set up once, whichever comes first.
TEST(ImageLoadThreads, FirstImagesOnSeveralThreads)
{
    std::string root = BuildPaths::fixturesDir();
    root += "/images/";
    ofSetDataPathRoot(root);
    const char* names[] = {"icons/star", "alpha.webp", "a/b.jpg", "grey.png"};
    std::vector<int> results(8, -1);
    std::vector<int> widths(8, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            ofImage image;
            // No GL context on these threads: the pixels are decoded and kept, no texture is made.
            results[i] = image.loadImage(names[i % 4]);
            widths[i] = image.getPixelStore().width;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ofSetDataPathRoot("");
    const int expectedWidths[] = {32, 32, 64, 64};
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], OF_IMAGE_NO_TEXTURE) << names[i % 4];
        EXPECT_EQ(widths[i], expectedWidths[i % 4]) << names[i % 4];
    }
}
