/*
 * Real files in a temporary directory are listed through a delegate that records what it is told,
 * and the random helpers are compared with the C library's generator under the same seed.
 */
#include "addons/ofxDirList.h"
#include "addons/ofxDirListDelegate.h"
#include "math/ofMath.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Recorder : ofxDirListDelegate {
    void onDirListed(const std::vector<std::string>& listed) override
    {
        names = listed;
        ++calls;
    }
    std::vector<std::string> names;
    int calls = 0;
};

} // namespace

TEST(ofxDirList, ListsVisibleNamesSorted)
{
    TempDir dir;
    dir.write("b", "");
    dir.write(".h", "");
    dir.write("a/inner.txt", "");
    dir.write("B", "");
    Recorder recorder;
    // Writing a/inner.txt also makes the directory "a", which counts as a name while its content
    // does not. The dot file is left out, and capitals sort before small letters.
    EXPECT_EQ(ofxDirList::listWithDelegate(dir.path(), &recorder), 3);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"B", "a", "b"}));

    StdoutCapture capture;
    EXPECT_EQ(ofxDirList::listWithDelegate(dir.file("missing"), &recorder), 0);
    EXPECT_NE(capture.finish().find("ofxDirList - error opening directory"), std::string::npos);
    // A failed listing still calls the delegate, with an empty list that replaces the three
    // earlier names.
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_TRUE(recorder.names.empty());
}

TEST(ofMath, RandomHelpersFollowRand)
{
    ofSeedRandom(7);
    int first = std::rand();
    ofSeedRandom(7);
    // The helper must consume exactly one rand() and divide it by 2 to the 31st.
    EXPECT_FLOAT_EQ(ofRandomuf(), static_cast<float>(first / 2147483648.0));
    EXPECT_EQ(ofRandom(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 200; ++i) {
        float u = ofRandomuf();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        // The bounds are given high first on purpose: the order must not matter.
        float r = ofRandom(5.0f, -1.0f);
        EXPECT_GE(r, -1.0f);
        EXPECT_LE(r, 5.0f);
    }
}
