/*
 * Draws a modal dialog on the host overlay, turns touches on its two buttons into a send or a
 * cancel, and reports one result. A drawing pass stores the window size, and the next touch is
 * tested against button rectangles worked out from that size, so picture and hit areas agree.
 * Sending hands the joined status to the sender and blocks input until the callback answers; the
 * answer, a cancel and the back key all end in the same closing step. Text is wrapped by a
 * measuring function passed in, which keeps the line breaking independent of the overlay.
 */
#include "platform/host/HostTwitterComposer.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"

#include <algorithm>
#include <utility>

namespace {

const char* const kEllipsis = "...";

// The length of the longest prefix of `text` (whole UTF-8 characters) that
// `fits`; at least one character when `text` is not empty.
size_t composerFittingPrefix(const std::string& text, const std::function<bool(const std::string&)>& fits)
{
    size_t best = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t next = at + 1;
        // Skips UTF-8 continuation bytes (10xxxxxx), so that a cut lands between characters: for
        // "é", bytes C3 A9, `next` moves from 1 to 2.
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        // The first character is taken unmeasured, so a caller that advances by the result moves
        // on even when the width is too small for one character. The search stops at the first
        // prefix that does not fit, which relies on longer text not being narrower.
        if (best > 0 && !fits(text.substr(0, next)))
            break;
        best = next;
        at = next;
    }
    return best;
}

} // namespace

HostTwitterComposer::HostTwitterComposer(std::string message, std::string link, Sender sender, Completion completion)
    : message_(std::move(message)), link_(std::move(link)), sender_(std::move(sender)),
      completion_(std::move(completion))
{
    // The screen size stands in until the first draw stores the real window size, so that an
    // earlier touch has rectangles to test.
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

HostTwitterComposer::~HostTwitterComposer() = default;

HostTwitterComposer* HostTwitterComposer::show(std::unique_ptr<HostTwitterComposer> composer)
{
    return static_cast<HostTwitterComposer*>(HostOverlay::instance().push(std::move(composer)));
}

std::string HostTwitterComposer::status() const
{
    if (link_.empty())
        return message_;
    return message_.empty() ? link_ : message_ + " " + link_;
}

void HostTwitterComposer::buttonFrames(float widthPoints, float heightPoints, float frames[2][4])
{
    const float width = std::min(kMaxWidth, widthPoints - 20.0f);
    const float x = (widthPoints - width) / 2.0f;
    // The bottom strip of the centred box: in a window 480 points high the box starts at 130 and
    // the buttons at 130 + 220 - 44 = 306.
    const float y = (heightPoints - kHeight) / 2.0f + kHeight - kButtonHeight;
    // Cancel on the left, Tweet on the right.
    for (int i = 0; i < 2; ++i) {
        frames[i][0] = x + width / 2.0f * static_cast<float>(i);
        frames[i][1] = y;
        frames[i][2] = width / 2.0f;
        frames[i][3] = kButtonHeight;
    }
}

void HostTwitterComposer::touch(Touch phase, float x, float y)
{
    if (phase != Touch::Up || posting_ || reported_)
        return;
    float frames[2][4];
    buttonFrames(widthPoints_, heightPoints_, frames);
    // The right and bottom edges are excluded, so a touch on the line between the buttons belongs
    // to the right one alone.
    auto inside = [x, y](const float* f) { return x >= f[0] && x < f[0] + f[2] && y >= f[1] && y < f[1] + f[3]; };
    if (inside(frames[0]))
        close(0);
    else if (inside(frames[1]))
        tweet();
}

void HostTwitterComposer::back()
{
    if (!posting_ && !reported_)
        close(0);
}

void HostTwitterComposer::tweet()
{
    if (!sender_) {
        close(0);
        return;
    }
    // Set before the call, because a sender may answer before it returns; set afterwards, the flag
    // would stay true and block input.
    posting_ = true;
    // The answer may come after the composer is destroyed. The weak pointer expires with `alive_`,
    // and the callback checks it before it uses `this`.
    std::weak_ptr<bool> alive = alive_;
    sender_(status(), [this, alive](bool sent) {
        if (alive.expired())
            return;
        posting_ = false;
        close(sent ? 1 : 0);
    });
}

void HostTwitterComposer::close(int result)
{
    if (reported_)
        return;
    // Set before the calls below, so that a close reached again from within them returns at once
    // and the result is not reported twice.
    reported_ = true;
    finish();
    if (completion_)
        completion_(result);
}

std::vector<std::string> HostTwitterComposer::wrapLines(const std::string& text, float width, size_t maxLines,
                                                        const std::function<float(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    auto fits = [&](const std::string& line) { return measure(line) <= width; };
    size_t at = 0;
    while (at < text.size() && lines.size() < maxLines) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size())
            break;
        std::string rest = text.substr(at);
        size_t length = composerFittingPrefix(rest, fits);
        // Break after the last space that fits, unless the line holds one word.
        if (length < rest.size() && rest[length] != ' ') {
            // With "hello world" and room for 8 characters, the cut would fall before "r"; the
            // last space is at 5, so the line becomes "hello" and the next round skips the space.
            size_t space = rest.rfind(' ', length);
            if (space != std::string::npos && space > 0)
                length = space;
        }
        lines.push_back(rest.substr(0, length));
        at += length;
    }
    // Trailing spaces are not lost text and must not cause an ellipsis.
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at < text.size() && !lines.empty()) {
        std::string& last = lines.back();
        size_t keep = composerFittingPrefix(last, [&](const std::string& line) { return fits(line + kEllipsis); });
        // The prefix search returns at least one character even if that is too wide with the dots,
        // so the result is measured again; when it fails, the line is the dots alone.
        last = last.substr(0, fits(last.substr(0, keep) + kEllipsis) ? keep : 0) + kEllipsis;
    }
    return lines;
}

void HostTwitterComposer::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    const float width = std::min(kMaxWidth, widthPoints - 20.0f);
    const float x = (widthPoints - width) / 2.0f;
    const float y = (heightPoints - kHeight) / 2.0f;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 0.4f);
    overlay.fillRect(x * scale, y * scale, width * scale, kHeight * scale, 0.95f, 0.95f, 0.95f, 1.0f);
    float frames[2][4];
    buttonFrames(widthPoints, heightPoints, frames);
    overlay.fillRect(frames[0][0] * scale, frames[0][1] * scale, width * scale, 1.0f * scale, 0.7f, 0.7f, 0.7f, 1.0f);
    overlay.fillRect(frames[1][0] * scale, frames[1][1] * scale, 1.0f * scale, kButtonHeight * scale, 0.7f, 0.7f,
                     0.7f, 1.0f);

    // The overlay measures in scaled pixels while the wrapping width is in points, hence the
    // division.
    auto measure = [&](const std::string& line) { return overlay.textWidth(line, scale) / scale; };
    auto centred = [&](const std::string& text, float left, float span, float top, float grey) {
        float textWidth = overlay.textWidth(text, scale);
        overlay.drawText(text, (left + span / 2.0f) * scale - textWidth / 2.0f, top * scale, scale, grey, 1.0f);
    };
    centred("Twitter", x, width, y + 14.0f, 0.0f);
    const float inner = width - 24.0f;
    float top = y + 40.0f;
    for (const std::string& line : wrapLines(message_, inner, kMessageLines, measure)) {
        overlay.drawText(line, (x + 12.0f) * scale, top * scale, scale, 0.2f, 1.0f);
        top += 18.0f;
    }
    // The link's place is fixed below room for all message lines, however few are used: 46 + 18 *
    // 5 = 136 points down. Its two lines end at 172, just above the buttons at 176.
    top = y + 46.0f + 18.0f * kMessageLines;
    for (const std::string& line : wrapLines(link_, inner, kLinkLines, measure)) {
        overlay.drawText(line, (x + 12.0f) * scale, top * scale, scale, 0.45f, 1.0f);
        top += 18.0f;
    }
    centred("Cancel", frames[0][0], frames[0][2], frames[0][1] + 13.0f, posting_ ? 0.6f : 0.1f);
    centred("Tweet", frames[1][0], frames[1][2], frames[1][1] + 13.0f, posting_ ? 0.6f : 0.1f);
}

std::string HostTwitterComposer::dumpLine() const
{
    return std::string("tweet state=") + (posting_ ? "posting" : "open");
}
