/*
 * Draws into a real GL context and compares the drawing calls with what GL then holds: pixels,
 * current colour, blending and scissor box. The tests share one context, so the drawing state is
 * reset before and after each of them; a colour, tint or clip left behind would change the next
 * result. The last test needs no context and checks the matrix and vector arithmetic alone.
 */
#include "core/Matrix4x4.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofxVec2f.h"
#include "support/GLTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

class DrawingState : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the calls after it need a working context, and the assertion leaves
        // SetUp when there is none.
        ASSERT_TRUE(gl.ok()) << gl.error();
        ofResetDrawingState();
        gl.beginFrame();
    }
    void TearDown() override { ofResetDrawingState(); }

    std::vector<float> currentColor()
    {
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        return {c[0], c[1], c[2], c[3]};
    }

    // One context for the whole program, made when the first test runs.
    static GLTestContext& context()
    {
        // Never deleted, so the reference each fixture takes stays valid to the end of the
        // program.
        static GLTestContext* shared = new GLTestContext(64, 64);
        return *shared;
    }
    GLTestContext& gl = context();
};

void expectColor(const std::vector<float>& got, float r, float g, float b, float a)
{
    EXPECT_NEAR(got[0], r, 1e-4);
    EXPECT_NEAR(got[1], g, 1e-4);
    EXPECT_NEAR(got[2], b, 1e-4);
    EXPECT_NEAR(got[3], a, 1e-4);
}

} // namespace

TEST_F(DrawingState, RectFillsExactlyItsPixelsUnderTheShellProjection)
{
    ofSetHexColor(0xFF808080);
    ofRect(10, 10, 20, 20);
    unsigned char px[4];
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            gl.pixel(x, y, px);
            // 20 pixels from 10 on are 10 to 29. The scan goes past all four sides, so a rectangle
            // shifted or one pixel too large fails as well.
            bool inside = x >= 10 && x <= 29 && y >= 10 && y <= 29;
            if (inside) {
                EXPECT_NEAR(px[0], 128, 1) << x << "," << y;
                EXPECT_EQ(px[3], 255);
            } else {
                EXPECT_EQ(px[0], 0) << x << "," << y;
            }
        }
    }
    ofStyle style = ofGetStyle();
    EXPECT_FLOAT_EQ(style.color.r, 128.0f);
    EXPECT_FLOAT_EQ(style.color.a, 255.0f);
}

TEST_F(DrawingState, TintMultipliesTheColour)
{
    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255);
    ofPushTint(0x80FFFFFFu);
    expectColor(currentColor(), 1, 1, 1, 1); // not re-sent until the next colour
    ofSetColor(255, 255, 255, 255);
    expectColor(currentColor(), 1, 1, 1, 128.0f / 255.0f);
    ofRect(0, 0, 8, 8);
    unsigned char px[4];
    gl.pixel(4, 4, px);
    // White at alpha 128 over the black frame blends to half brightness, about 128.
    EXPECT_NEAR(px[0], 128, 1);
    ofPushTint(0x80FFFFFFu);
    ofSetColor(255, 255, 255);
    // Tints multiply with one another: 128/255 twice is about 0.252.
    expectColor(currentColor(), 1, 1, 1, (128.0f / 255.0f) * (128.0f / 255.0f));
    ofPopTint();
    ofPopTint();
    // Popping, unlike pushing, sends the colour again at once: there is no ofSetColor in between.
    expectColor(currentColor(), 1, 1, 1, 1);
    ofPopTint(); // empty: nothing
    expectColor(currentColor(), 1, 1, 1, 1);
}

TEST_F(DrawingState, ColoursAreClamped)
{
    ofSetColor(300, -5, 128, 255);
    ofStyle style = ofGetStyle();
    EXPECT_FLOAT_EQ(style.color.r, 255.0f);
    EXPECT_FLOAT_EQ(style.color.g, 0.0f);
    EXPECT_FLOAT_EQ(style.color.b, 128.0f);
    // The top byte of the hex colour is its alpha, here 0.
    ofSetHexColor(0x00FFFFFF);
    EXPECT_FLOAT_EQ(ofGetStyle().color.a, 0.0f);
}

TEST_F(DrawingState, StyleHistoryKeeps32AndLeavesTheTint)
{
    // Red carries the number of the push. With room for 32 styles, the 40 pushes lose the oldest
    // ones, reds 0 to 7.
    for (int i = 0; i < 40; ++i) {
        ofSetColor(i, 0, 0);
        ofPushStyle();
    }
    // This colour is never pushed, so it would show up in the list if the first pop restored
    // nothing.
    ofSetColor(200, 0, 0);
    std::vector<int> restored;
    for (int i = 0; i < 40; ++i) {
        ofPopStyle();
        restored.push_back(static_cast<int>(ofGetStyle().color.r));
    }
    // 32 pops restore 39 down to 8; the last 8 do nothing.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(restored[static_cast<size_t>(i)], 39 - i);
    for (int i = 32; i < 40; ++i)
        EXPECT_EQ(restored[static_cast<size_t>(i)], 8);

    ofPushStyle();
    ofPushTint(0x80FFFFFFu);
    ofPopStyle();
    EXPECT_NEAR(ofGetStyle().tint.a, 128.0f / 255.0f, 1e-6); // the tint is not restored
    ofPopTint();

    // A style saved under additive blending comes back with alpha blending.
    ofEnableAdditiveBlending();
    ofPushStyle();
    ofPopStyle();
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    // A default style has no blending, so setting it must switch off what the pop above left on.
    ofStyle off;
    ofSetStyle(off);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(DrawingState, ScissorAndClipStack)
{
    ofRectangle r;
    // Saved while no clip is set, which is why the matching pop further down switches the scissor
    // test off.
    ofPushClip();
    ofEnableClip(ofRectangle(10, 20, 100, 50), 480);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    // GL counts the box from the bottom edge: 480 - 20 - 50 = 410. ofGetClipRect still answers
    // with the rectangle as it was given, from the top.
    EXPECT_EQ(box[1], 410);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    ASSERT_TRUE(ofGetClipRect(r));
    EXPECT_EQ(r, ofRectangle(10, 20, 100, 50));

    // A nested clip comes back when popped.
    ofPushClip();
    ofEnableClip(ofRectangle(1.9f, 2.9f, 3.5f, 4.5f), 64);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[1], 56); // 64 - 7.4 truncated
    ofPopClip();
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[1], 410);
    ASSERT_TRUE(ofGetClipRect(r));
    EXPECT_EQ(r, ofRectangle(10, 20, 100, 50));

    ofPopClip();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(ofGetClipRect(r));
    ofPopClip(); // empty: nothing
    ofEnableClip(ofRectangle(0, 0, 1, 1), 64);
    ofDisableClip();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(ofGetClipRect(r));
}

TEST(Matrix4x4, IdentityProductAndVector)
{
    Matrix4x4 m;
    // Every fifth entry of the 16 is on the diagonal: 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
    // The right-hand factor applies first, so the translation stays unscaled at 1 and 3. The other
    // order would give 2 and 6.
    Matrix4x4 t = Matrix4x4::translation(1, 2, 3) * Matrix4x4::scaling(2, 2, 2);
    EXPECT_EQ(t[0], 2.0f);
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[14], 3.0f);
    Matrix4x4 look = Matrix4x4::lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // With the eye at z = 5 looking at the origin, the view moves the world 5 back along z.
    EXPECT_FLOAT_EQ(look[14], -5.0f);
    EXPECT_FLOAT_EQ(look[0], 1.0f);
    EXPECT_FLOAT_EQ(ofxVec2f(3, 4).length(), 5.0f);
}
