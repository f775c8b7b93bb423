/*
 * Wraps OpenGL ES drawing calls and mirrors the state they set, so that it can be queried, saved
 * and restored. Everything lives in one DrawingState: setters update it, issue the GL call and
 * report to the installed sink, if there is one. Colours pass through ofGraphicsSendColor, which
 * multiplies them by the current tint. Tint, style and clip have their own stacks here, whereas
 * the matrix stack is GL's own. Popping an empty tint, style or clip stack does nothing.
 */
#include "graphics/ofGraphics.h"

#include "core/Matrix4x4.h"
#include "graphics/ofDrawSink.h"

#include <GLES/gl.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace {

// The current tint sits in style.tint and the current clip in clip; the stacks hold just the saved
// outer values.
struct DrawingState {
    ofStyle style;
    std::vector<ofColor> tints;
    std::deque<ofStyle> styleHistory; // newest first
    ClipState clip;
    std::vector<ClipState> clips;
    float background[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool clearBackground = true;
    int rectMode = 0;
    ofBlendMode blendMode = OF_BLENDMODE_DISABLED;
};

// Bounds the history when pushes are not matched by pops; the 33rd push drops the oldest entry.
const std::size_t kMaxStyleHistory = 32;

DrawingState& drawingState()
{
    static DrawingState state;
    return state;
}

// Maps 0..255 to 0..1 and clamps: 51 gives 0.2, 300 gives 1 and -5 gives 0.
float ofGraphicsUnit(int component)
{
    float f = static_cast<float>(component) / 255.0f;
    if (f > 1.0f)
        f = 1.0f;
    if (f < 0.0f)
        f = 0.0f;
    return f;
}

// Sends colour times tint without altering either: red 255 under a tint factor of 0.5 goes out as
// 0.5, and the stored 255 remains for when the tint changes.
void ofGraphicsSendColor()
{
    const DrawingState& s = drawingState();
    const ofColor& c = s.style.color;
    const ofColor& t = s.style.tint;
    float r = c.r / 255.0f * t.r;
    float g = c.g / 255.0f * t.g;
    float b = c.b / 255.0f * t.b;
    float a = c.a / 255.0f * t.a;
    glColor4f(r, g, b, a);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->color(r, g, b, a);
}

// Records and reports the mode; the callers make the GL calls themselves.
void ofGraphicsSetBlendMode(ofBlendMode mode)
{
    drawingState().blendMode = mode;
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->blendMode(mode);
}

// GL measures scissors from the bottom, so y is flipped: a rectangle at y 100, 50 high, on a 480
// screen starts at 480 - 150 = 330.
void ofGraphicsScissor(const ofRectangle& r, float screenHeight)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(screenHeight - (r.y + r.height)),
              static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
}

} // namespace

void ofSetColor(int r, int g, int b, int a)
{
    ofColor& c = drawingState().style.color;
    c.r = ofGraphicsUnit(r) * 255.0f;
    c.g = ofGraphicsUnit(g) * 255.0f;
    c.b = ofGraphicsUnit(b) * 255.0f;
    c.a = ofGraphicsUnit(a) * 255.0f;
    ofGraphicsSendColor();
}

void ofSetColor(int r, int g, int b)
{
    ofSetColor(r, g, b, 255);
}

void ofSetHexColor(unsigned int argb)
{
    // Alpha is the top byte: 0x80FF0000 is red 255, green 0, blue 0, alpha 128.
    ofSetColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

void ofPushTint(int r, int g, int b, int a)
{
    DrawingState& s = drawingState();
    // The old tint is saved before the multiplication, so nested tints compound: 0.5 within 0.5
    // gives 0.25, and a pop returns to 0.5 exactly. The GL colour is not resent here; the new tint
    // applies from the next ofSetColor.
    s.tints.push_back(s.style.tint);
    ofColor& t = s.style.tint;
    t.r *= ofGraphicsUnit(r);
    t.g *= ofGraphicsUnit(g);
    t.b *= ofGraphicsUnit(b);
    t.a *= ofGraphicsUnit(a);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->pushTint(t.r, t.g, t.b, t.a);
}

void ofPushTint(unsigned int argb)
{
    ofPushTint(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

void ofPopTint()
{
    DrawingState& s = drawingState();
    if (s.tints.empty())
        return;
    s.style.tint = s.tints.back();
    s.tints.pop_back();
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->popTint(s.style.tint.r, s.style.tint.g, s.style.tint.b, s.style.tint.a);
    // The stored colour is resent so that drawing after the pop uses the restored tint at once.
    ofGraphicsSendColor();
}

ofStyle ofGetStyle()
{
    return drawingState().style;
}

void ofSetStyle(const ofStyle& style)
{
    DrawingState& s = drawingState();
    // The colour goes through the current tint; the style's own tint is not restored.
    ofSetColor(static_cast<int>(style.color.r), static_cast<int>(style.color.g), static_cast<int>(style.color.b),
               static_cast<int>(style.color.a));
    ofSetCircleResolution(style.circleResolution);
    glLineWidth(style.lineWidth);
    s.style.lineWidth = style.lineWidth;
    s.style.rectMode = style.rectMode;
    // The mode is held twice: ofGetRectMode reads this copy, ofGetStyle the one in the style.
    s.rectMode = style.rectMode;
    ofSetPolyMode(style.polyMode);
    s.style.bFill = style.bFill;
    s.style.smoothing = style.smoothing;
    // The style keeps blending as a flag, so true selects the alpha function.
    if (style.blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        s.style.blending = true;
        ofGraphicsSetBlendMode(OF_BLENDMODE_ALPHA);
    } else {
        glDisable(GL_BLEND);
        s.style.blending = false;
        ofGraphicsSetBlendMode(OF_BLENDMODE_DISABLED);
    }
}

void ofPushStyle()
{
    DrawingState& s = drawingState();
    s.styleHistory.push_front(s.style);
    while (s.styleHistory.size() > kMaxStyleHistory)
        s.styleHistory.pop_back();
}

void ofPopStyle()
{
    DrawingState& s = drawingState();
    if (s.styleHistory.empty())
        return;
    ofStyle front = s.styleHistory.front();
    ofSetStyle(front);
    s.styleHistory.pop_front();
}

void ofSetPolyMode(int mode)
{
    drawingState().style.polyMode = mode;
}

void ofSetCircleResolution(int resolution)
{
    drawingState().style.circleResolution = resolution;
}

int ofGetRectMode()
{
    return drawingState().rectMode;
}

void ofEnableAlphaBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawingState().style.blending = true;
    ofGraphicsSetBlendMode(OF_BLENDMODE_ALPHA);
}

void ofEnableAdditiveBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawingState().style.blending = true;
    ofGraphicsSetBlendMode(OF_BLENDMODE_ADD);
}

ofBlendMode ofGetBlendMode()
{
    return drawingState().blendMode;
}

void ofRect(float x, float y, float width, float height)
{
    // GL keeps the pointer rather than the values, so the array must outlive the call; being
    // static, it also ties the function to one thread. The corners run around the rectangle, as
    // the triangle fan needs.
    static GLfloat corners[8];
    corners[0] = x;
    corners[1] = y;
    corners[2] = x + width;
    corners[3] = y;
    corners[4] = x + width;
    corners[5] = y + height;
    corners[6] = x;
    corners[7] = y + height;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->rect(x, y, width, height);
}

void ofPushMatrix()
{
    glPushMatrix();
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->pushMatrix();
}

void ofPopMatrix()
{
    glPopMatrix();
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->popMatrix();
}

void ofTranslate(float x, float y, float z)
{
    glTranslatef(x, y, z);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->translate(x, y, z);
}

void ofScale(float x, float y, float z)
{
    glScalef(x, y, z);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->scale(x, y, z);
}

void ofRotate(float degrees, float x, float y, float z)
{
    glRotatef(degrees, x, y, z);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->rotate(degrees, x, y, z);
}

void ofRotate(float degrees)
{
    ofRotate(degrees, 0.0f, 0.0f, 1.0f);
}

void ofMultMatrix(const float* matrix)
{
    glMultMatrixf(matrix);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->multMatrix(matrix);
}

// Replaces the current clip without intersecting or saving it; call ofPushClip first to get the
// old one back.
void ofEnableClip(const ofRectangle& rect, float screenHeight)
{
    ofGraphicsScissor(rect, screenHeight);
    ClipState& clip = drawingState().clip;
    clip.active = true;
    clip.screenHeight = screenHeight;
    clip.rect = rect;
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->enableClip(rect, screenHeight);
}

void ofDisableClip()
{
    glFlush();
    glDisable(GL_SCISSOR_TEST);
    // The rectangle is kept, but ofGetClipRect ignores it while the clip is inactive.
    drawingState().clip.active = false;
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->disableClip();
}

void ofPushClip()
{
    DrawingState& s = drawingState();
    s.clips.push_back(s.clip);
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->pushClip();
}

void ofPopClip()
{
    DrawingState& s = drawingState();
    if (s.clips.empty())
        return;
    ClipState saved = s.clips.back();
    s.clips.pop_back();
    s.clip = saved;
    // GL has no scissor stack, so the saved state is applied again, including switching the test
    // off.
    if (saved.active) {
        ofGraphicsScissor(saved.rect, saved.screenHeight);
    } else {
        glFlush();
        glDisable(GL_SCISSOR_TEST);
    }
    if (ofDrawSink* sink = ofGetDrawSink())
        sink->popClip(saved.active, saved.rect);
}

// Leaves rect untouched when it returns false.
bool ofGetClipRect(ofRectangle& rect)
{
    const ClipState& clip = drawingState().clip;
    if (!clip.active)
        return false;
    rect = clip.rect;
    return true;
}

// Places the eye where the plane z = 0 exactly fills the window. For 640 × 480, dist is 240 /
// 0.577 = 415.7, nearDist 41.57, top 24 and right 32; at distance dist the half height is 240
// again, so one unit is one pixel. The height must not be zero, as it divides the width.
void ofSetupScreen(int width, int height)
{
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    float eyeX = w / 2.0f;
    float eyeY = h / 2.0f;
    const float tan30 = 0.57735026f;
    float dist = eyeY / tan30;
    float nearDist = dist / 10.0f;
    float farDist = dist * 10.0f;
    float top = nearDist * tan30;
    float right = top * (w / h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustumf(-right, right, -top, top, nearDist, farDist);
    glMatrixMode(GL_MODELVIEW);
    Matrix4x4 view = Matrix4x4::lookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0f, 0.0f, 1.0f, 0.0f);
    glLoadMatrixf(view.getPtr());
    // GL applies the later call to vertices first: y becomes y - h, then h - y, so y = 0 lands on
    // the top edge.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -h, 0.0f);
}

// Points into the live state: four floats, and writes through it take effect directly.
float* ofBgColorPtr()
{
    return drawingState().background;
}

bool ofbClearBg()
{
    return drawingState().clearBackground;
}

// Assigns in place, so pointers from ofBgColorPtr stay valid. Makes no GL calls and leaves the
// sink installed.
void ofResetDrawingState()
{
    drawingState() = DrawingState();
}
