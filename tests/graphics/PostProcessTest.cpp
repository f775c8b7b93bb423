/*
 * Checks what PostProcess does with frames and resize events while it is disabled, and how
 * PostProcessTask stores its constants. A subclass counts the hooks, and the recorded GL calls
 * show whether a frame drew or bound anything.
 */
#include "HeadlessFrame.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "graphics/PostProcess.h"
#include "graphics/PostProcessTask.h"

#include <gtest/gtest.h>

namespace {

// Counts the hooks the frame calls.
class CountingPostProcess : public PostProcess {
public:
    int setUps = 0;
    int resizes = 0;
    int captures = 0;

protected:
    void setUp() override { ++setUps; }
    void onScreenResized() override { ++resizes; }
    void beginCapture() override { ++captures; }
};

class PostProcessFrames : public HeadlessFrame {};

} // namespace

TEST_F(PostProcessFrames, FirstBeginSubscribesOnceAndDisabledFramesDoNothing)
{
    CountingPostProcess post;
    EXPECT_TRUE(post.isDisabled());
    PostProcessTask task;
    post.addTask(&task);
    // Adding the same task again must not create a second entry.
    post.addTask(&task);
    EXPECT_EQ(post.getTasks().size(), 1u);
    // Cleared here so that the checks below see just the calls of the three frames.
    GlCalls::get().reset();
    for (int frame = 0; frame < 3; ++frame) {
        post.begin();
        post.end();
    }
    EXPECT_EQ(post.setUps, 1);
    EXPECT_EQ(post.captures, 0);
    EXPECT_TRUE(GlCalls::get().draws.empty());
    EXPECT_TRUE(GlCalls::get().binds.empty());
    // Three begins came before this one event, so a subscription made on each begin would count
    // three resizes instead of one.
    EXPECT_EQ(sendNamedEvent(kEventScreenResized), false); // never consumed
    EXPECT_EQ(post.resizes, 1);
    post.removeTask(&task);
    EXPECT_TRUE(post.getTasks().empty());

    // The program's own instance stays disabled.
    EXPECT_TRUE(PostProcess::instance().isDisabled());
}

TEST(PostProcessTask, SetConstKeepsOtherShapes)
{
    PostProcessTask task;
    task.setConst("time", 1.0f);
    task.setConst("time", 2.5f);
    auto wide = std::make_unique<PPConst>();
    wide->values = std::make_unique<float[]>(2);
    wide->values[0] = 7.0f;
    // Size in bytes: two floats of 4 bytes each. setConst must not write its single float into
    // this wider constant, so 7 stays.
    wide->size = 8;
    task.putConst("pair", std::move(wide));
    task.setConst("pair", 3.0f);
    EXPECT_FLOAT_EQ(task.getConsts().at("time")->values[0], 2.5f);
    EXPECT_EQ(task.getConsts().at("pair")->size, 8);
    EXPECT_FLOAT_EQ(task.getConsts().at("pair")->values[0], 7.0f);
    task.uploadConsts(); // no shader: nothing to hand over
}
