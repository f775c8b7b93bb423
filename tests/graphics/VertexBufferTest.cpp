/*
 * Checks how OGLVertexBuffer gathers quads and triangles into GL draws, mostly by what the GlCalls
 * recorder saw and once by the pixels that came out. Records with the same texture and blend value
 * share one draw. A draw happens when the next record has no room or differs in either value, or
 * when flush is called, so tests flush before they count the last batch. The recorder is shared,
 * so the fixture resets it after loading its images, and some tests reset it again to look at
 * later calls alone.
 */
#include "HeadlessFrame.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ofImage.h"
#include "platform/ios/iOSDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

#include <GLES/gl.h>

#include <memory>

namespace {

class VertexBuffers : public HeadlessFrame {
protected:
    void SetUp() override
    {
        HeadlessFrame::SetUp();
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs
        // with a missing image.
        ASSERT_EQ(wide.loadImage("w100x60.png"), OF_IMAGE_LOADED);
        ASSERT_EQ(star.loadImage("icons/star"), OF_IMAGE_LOADED);
        // Reset comes last: calls made while loading the images would otherwise upset the exact
        // draw and bind counts.
        GlCalls::get().reset();
    }

    // Sets position and colour only, opaque white by default. A test that looks at texture
    // coordinates assigns u and v itself.
    static BatchVertex vertex(float x, float y, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255)
    {
        BatchVertex v;
        v.x = x;
        v.y = y;
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        return v;
    }

    // The corners run around the square, so vertices 0 and 2 lie opposite each other. The expected
    // triangles in QuadCornersAndTextureCoordinates depend on this order.
    static BatchQuad quad(ofBaseHasTexture* texture, int blend = 0)
    {
        BatchQuad q;
        q.vertices[0] = vertex(0, 0);
        q.vertices[1] = vertex(0, 10);
        q.vertices[2] = vertex(10, 10);
        q.vertices[3] = vertex(10, 0);
        q.texture = texture;
        q.blend = blend;
        return q;
    }

    static BatchTriangle triangle(ofBaseHasTexture* texture, int blend = 0)
    {
        BatchTriangle t;
        t.vertices[0] = vertex(0, 0);
        t.vertices[1] = vertex(10, 0);
        t.vertices[2] = vertex(0, 10);
        t.texture = texture;
        t.blend = blend;
        return t;
    }

    GLuint nameOf(ofImage& image) { return image.getTextureReference().getTextureData().textureName; }

    // Neither side is a power of two, so its texture is larger than the picture and coordinates
    // must be scaled by the texture's size.
    ofImage wide;
    ofImage star;
};

} // namespace

TEST_F(VertexBuffers, FullBufferFlushes)
{
    // A quad is stored as two triangles, 6 vertices, so this buffer holds exactly one.
    OGLVertexBuffer buffer(6);
    buffer.addQuad(quad(&wide));
    // Filling the buffer to the brim does not draw. The draw waits until another record needs the
    // room.
    EXPECT_TRUE(GlCalls::get().draws.empty());
    buffer.addQuad(quad(&wide)); // 6 + 6 exceeds 6
    // The second quad is still queued after it pushed the first one out, and this flush makes the
    // second draw.
    buffer.flush();
    const auto& draws = GlCalls::get().draws;
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(draw.count, 6);
        EXPECT_EQ(draw.boundTexture, nameOf(wide));
    }
}

TEST_F(VertexBuffers, TextureChangeFlushes)
{
    // There is room for both quads (6 + 6 = 12), so only the change of texture can cause the early
    // draw.
    OGLVertexBuffer buffer(12);
    buffer.addQuad(quad(&wide));
    buffer.addQuad(quad(&star));
    ASSERT_EQ(GlCalls::get().draws.size(), 1u);
    // The early draw must use the texture of the quads already queued, not that of the quad being
    // added.
    EXPECT_EQ(GlCalls::get().draws[0].boundTexture, nameOf(wide));
    buffer.flush();
    ASSERT_EQ(GlCalls::get().draws.size(), 2u);
    EXPECT_EQ(GlCalls::get().draws[1].count, 6);
    EXPECT_EQ(GlCalls::get().draws[1].boundTexture, nameOf(star));
    EXPECT_EQ(GlCalls::get().binds.back(), nameOf(star));
}

TEST_F(VertexBuffers, BlendChangeFlushesAndBatchesContinue)
{
    OGLVertexBuffer buffer(12);
    buffer.addTriangle(triangle(nullptr, 0));
    buffer.addTriangle(triangle(nullptr, 1));
    // Two triangles take 6 of 12 vertices and neither has a texture, so the blend value alone
    // caused this draw.
    ASSERT_EQ(GlCalls::get().draws.size(), 1u);
    EXPECT_EQ(GlCalls::get().draws[0].count, 3);
    buffer.flush();
    // Texture and blend value stay after a flush: the next record of the same kind adds without one.
    buffer.addTriangle(triangle(nullptr, 1));
    buffer.addTriangle(triangle(nullptr, 1));
    // Still 2, one from the blend change and one from the flush: both new triangles are waiting in
    // the same batch.
    EXPECT_EQ(GlCalls::get().draws.size(), 2u);
    buffer.flush();
    ASSERT_EQ(GlCalls::get().draws.size(), 3u);
    EXPECT_EQ(GlCalls::get().draws[2].count, 6);
}

TEST_F(VertexBuffers, EmptyFlushMakesNoGlCall)
{
    OGLVertexBuffer buffer(6);
    buffer.flush();
    buffer.addQuad(quad(&wide));
    buffer.flush();
    // Drops the calls of the quad's own draw, so the checks below see only the flush of a buffer
    // that has just been emptied.
    GlCalls::get().reset();
    buffer.flush();
    EXPECT_TRUE(GlCalls::get().draws.empty());
    EXPECT_TRUE(GlCalls::get().binds.empty());
}

TEST_F(VertexBuffers, QuadCornersAndTextureCoordinates)
{
    OGLVertexBuffer buffer(6);
    BatchQuad q = quad(&wide);
    // Given in picture pixels and expected back as fractions of the texture: 50 / 128 = 0.390625
    // and 30 / 64 = 0.46875.
    q.vertices[2].u = 50.0f;
    q.vertices[2].v = 30.0f;
    buffer.addQuad(q);
    buffer.flush();
    ASSERT_EQ(GlCalls::get().draws.size(), 1u);
    // Refers into the recorder, so it must not be used after the reset further down.
    const auto& batch = GlCalls::get().draws[0].batch;
    ASSERT_EQ(batch.size(), 6u);
    // The quad is split into corners 0, 1, 3 and 3, 2, 1. Corner 2, the one given coordinates
    // above, therefore lands at batch index 4.
    const float expected[6][2] = {{0, 0}, {0, 10}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(batch[i].x, expected[i][0]) << i;
        EXPECT_EQ(batch[i].y, expected[i][1]) << i;
    }
    // On the 100 × 60 picture in its 128 × 64 texture.
    EXPECT_FLOAT_EQ(batch[4].u, 0.390625f);
    EXPECT_FLOAT_EQ(batch[4].v, 0.46875f);

    // Without a texture: coordinates as given, nothing bound.
    GlCalls::get().reset();
    BatchQuad plain = quad(nullptr);
    plain.vertices[0].u = 50.0f;
    plain.vertices[0].v = 30.0f;
    buffer.addQuad(plain);
    buffer.flush();
    ASSERT_EQ(GlCalls::get().draws.size(), 1u);
    EXPECT_EQ(GlCalls::get().draws[0].batch[0].u, 50.0f);
    EXPECT_EQ(GlCalls::get().draws[0].batch[0].v, 30.0f);
    EXPECT_TRUE(GlCalls::get().binds.empty());
}

TEST_F(VertexBuffers, DrawsColouredAndTexturedTriangles)
{
    OGLVertexBuffer buffer(12);
    BatchQuad red = quad(nullptr);
    for (BatchVertex& v : red.vertices) {
        // Moves the square to 20..30 on both axes, which puts (25, 25) inside it and (35, 35)
        // outside both shapes.
        v = vertex(v.x + 20, v.y + 20, 255, 0, 0, 255);
    }
    buffer.addQuad(red);
    BatchQuad textured = quad(&star);
    // Each row is x, y, u, v. The 32-unit square shows 32 picture pixels, so screen point (125,
    // 105) shows picture point (25, 5).
    const float corners[4][4] = {{100, 100, 0, 0}, {100, 132, 0, 32}, {132, 132, 32, 32}, {132, 100, 32, 0}};
    for (int i = 0; i < 4; ++i) {
        textured.vertices[i] = vertex(corners[i][0], corners[i][1]);
        textured.vertices[i].u = corners[i][2];
        textured.vertices[i].v = corners[i][3];
    }
    buffer.addQuad(textured);
    buffer.flush();
    EXPECT_TRUE(near(pixel(25, 25), Rgba{255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(pixel(35, 35), Rgba{0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(pixel(105, 105), Rgba{255, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixel(125, 105), Rgba{0, 255, 0, 255}, 2));
    EXPECT_TRUE(near(pixel(125, 125), Rgba{0, 0, 255, 255}, 2));
}

// A triangle needs 3 vertices and a quad 6. A record larger than the whole capacity is dropped
// with a message, and the buffer goes on taking records that fit.
TEST_F(VertexBuffers, RecordsThatCannotFitAreRefused)
{
    StdoutCapture capture;
    OGLVertexBuffer small(2);
    small.addTriangle(triangle(nullptr));
    small.addTriangle(triangle(nullptr));
    small.flush();
    OGLVertexBuffer five(5);
    // Refused, as 6 exceeds 5. The triangle after it needs only 3 and is the one draw expected
    // below.
    five.addQuad(quad(&wide));
    five.addTriangle(triangle(&wide));
    five.flush();
    OGLVertexBuffer none(0);
    none.addTriangle(triangle(nullptr));
    none.flush();
    const std::string log = capture.finish();
    ASSERT_EQ(GlCalls::get().draws.size(), 1u); // only the triangle that fits five
    EXPECT_EQ(GlCalls::get().draws[0].count, 3);
    EXPECT_EQ(small.getQueuedCount(), 0u);
    size_t lines = 0;
    // Counts the message by searching on from just past each hit. The buffer of 2 refused two
    // triangles but reports once, so three buffers give three messages.
    for (size_t at = log.find("does not fit"); at != std::string::npos; at = log.find("does not fit", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u); // once per buffer
}

TEST(VertexBufferFromDevice, CapacityZeroGivesNone)
{
    TempDir documents;
    iOSDevice device(documents.path());
    EXPECT_EQ(device.createVertexBuffer(0), nullptr);
    // The caller owns the buffer. 361 is not a multiple of 3, which shows that the capacity is
    // kept as asked and not rounded to whole triangles.
    std::unique_ptr<VertexBuffer> buffer(device.createVertexBuffer(361));
    ASSERT_NE(buffer, nullptr);
    auto* batches = dynamic_cast<OGLVertexBuffer*>(buffer.get());
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(batches->getCapacity(), 361u);
    EXPECT_EQ(batches->getQueuedCount(), 0u);
}
