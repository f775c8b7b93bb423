/*
 * Computes the fade and spinner of a wait overlay from timestamps and draws both with OpenGL ES 1
 * client arrays. No animation state is advanced per frame: opacity and leading spoke follow from
 * the time passed in and the stored start times, so uneven frame rates do not alter the speed. The
 * fade start comes from the host clock, so callers must pass times from that same clock.
 */
#include "platform/host/HostWaitView.h"

#include "platform/host/HostClock.h"
#include "platform/ios/IOSWaitScreenDelegate.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDimAlpha = 0.5f;
constexpr float kSpinnerGrey = 0.75f;
// Spinner measures in pixels.
constexpr float kSpokeInner = 6.0f;
constexpr float kSpokeOuter = 13.0f;
constexpr float kSpokeHalfWidth = 1.5f;

void waitViewFan(const GLfloat* corners)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

} // namespace

HostWaitView::HostWaitView(IOSWaitScreenDelegate* delegate, uint64_t nowMicros)
    : delegate_(delegate), shownMicros_(nowMicros)
{
}

void HostWaitView::startFade()
{
    // A repeated call must not move the start time, or the fade would begin again.
    if (fading_)
        return;
    fading_ = true;
    fadeMicros_ = HostClock::monotonicMicros();
}

float HostWaitView::getAlpha(uint64_t nowMicros) const
{
    if (!fading_)
        return 1.0f;
    // A frame time taken just before the fade began would wrap around in unsigned arithmetic; it
    // counts as 0 instead. Halfway, 250000 of 500000 microseconds give 0.5.
    const uint64_t passed = nowMicros > fadeMicros_ ? nowMicros - fadeMicros_ : 0;
    return std::max(0.0f, 1.0f - static_cast<float>(passed) / static_cast<float>(kFadeMicros));
}

bool HostWaitView::isFinished(uint64_t nowMicros) const
{
    return fading_ && nowMicros >= fadeMicros_ + kFadeMicros;
}

int HostWaitView::getLeadingSpoke(uint64_t nowMicros) const
{
    const uint64_t passed = nowMicros > shownMicros_ ? nowMicros - shownMicros_ : 0;
    // Multiplying before dividing keeps the fraction of a second: 250000 * 12 / 1000000 is spoke
    // 3.
    return static_cast<int>((passed * kSpokes / 1000000) % kSpokes);
}

void HostWaitView::draw(int width, int height, uint64_t nowMicros) const
{
    const float alpha = getAlpha(nowMicros);
    if (alpha <= 0.0f)
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const auto w = static_cast<GLfloat>(width);
    const auto h = static_cast<GLfloat>(height);
    const GLfloat window[8] = {0.0f, 0.0f, w, 0.0f, w, h, 0.0f, h};
    glColor4f(0.0f, 0.0f, 0.0f, kDimAlpha * alpha);
    waitViewFan(window);

    // Spokes clockwise from the top; the leading one is the brightest and
    // those behind it fade.
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const int lead = getLeadingSpoke(nowMicros);
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i < kSpokes; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(kSpokes);
        const float dx = std::sin(angle);
        // Window y grows downwards, so the minus puts spoke 0 at the top; spoke 3 then points
        // right.
        const float dy = -std::cos(angle);
        const float nx = -dy * kSpokeHalfWidth;
        const float ny = dx * kSpokeHalfWidth;
        const float ix = cx + dx * kSpokeInner;
        const float iy = cy + dy * kSpokeInner;
        const float ox = cx + dx * kSpokeOuter;
        const float oy = cy + dy * kSpokeOuter;
        const GLfloat spoke[8] = {ix - nx, iy - ny, ox - nx, oy - ny, ox + nx, oy + ny, ix + nx, iy + ny};
        // Adding `kSpokes` keeps the remainder from going negative: lead 2 and spoke 5 give 9
        // steps behind. Strength runs from 1 at the lead to 0.25 at 11 steps.
        const int behind = (lead - i + kSpokes) % kSpokes;
        const float strength = 1.0f - 0.75f * static_cast<float>(behind) / static_cast<float>(kSpokes - 1);
        glColor4f(kSpinnerGrey, kSpinnerGrey, kSpinnerGrey, strength * alpha);
        waitViewFan(spoke);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    // The current colour persists in GL and would tint whatever is drawn next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void HostWaitView::notifyRemoved()
{
    if (IOSWaitScreenDelegate* delegate = delegate_.get())
        delegate->animationDidStop();
}
