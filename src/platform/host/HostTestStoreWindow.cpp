/*
 * Draws the test store's payment window over the screen and turns input or elapsed time into one
 * answer. Releases on a button, the back key and the preset timer all end in choose, which
 * finishes the item and calls the handler at most once. Drawing, hit testing and the state dump
 * take their rectangles from the same frame functions, so they agree on where the buttons are.
 * Those functions work in points; draw multiplies by the scale only when it hands shapes and text
 * to the overlay. The size given to the last draw is what later touches and dumps are measured
 * against.
 */
#include "platform/host/HostTestStoreWindow.h"

#include "core/StringUtils.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostTexts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// The left and top edges count as inside, the right and bottom ones do not: a button from x = 28
// to 150 takes 28 but not 150.
bool inside(float px, float py, float x, float y, float w, float h)
{
    return px >= x && px < x + w && py >= y && py < y + h;
}

} // namespace

HostTestStoreWindow::HostTestStoreWindow(std::string product, std::string title, std::string price, bool preset,
                                         std::function<void(Choice)> chosen)
    : product_(std::move(product)), title_(std::move(title)), price_(std::move(price)), preset_(preset),
      chosen_(std::move(chosen))
{
    // Seeds the size from the device profile, so that a touch or a dump before the first draw
    // already has frames to work with.
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

std::string HostTestStoreWindow::bandText()
{
    return HostTexts::localised("TEST_STORE_TITLE", "Test store: no money is charged");
}

float HostTestStoreWindow::windowWidth(float widthPoints)
{
    return std::min(kWidth, widthPoints - 2.0f * kMargin);
}

// The 60 taken off the width is a 20-point inset at each side plus a 20-point gap between the
// buttons. On a 320 x 480 screen the window is 304 wide, so x = 8 + 20 = 28, w = min(150, 122) =
// 122 and y = 140 + 200 - 44 - 16 = 280.
void HostTestStoreWindow::buyFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h)
{
    const float width = windowWidth(widthPoints);
    x = (widthPoints - width) / 2.0f + 20.0f;
    y = (heightPoints - kHeight) / 2.0f + kHeight - kButtonHeight - 16.0f;
    w = std::min(kButtonWidth, (width - 60.0f) / 2.0f);
    h = kButtonHeight;
}

void HostTestStoreWindow::cancelFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h)
{
    // The buy frame must be filled in first, since its x and w are the input for the shift. In the
    // 320-point example x becomes 28 + 304 - 40 - 122 = 170, and the button ends at 292, 20 points
    // short of the window's right edge.
    buyFrame(widthPoints, heightPoints, x, y, w, h);
    x += windowWidth(widthPoints) - 40.0f - w;
}

void HostTestStoreWindow::choose(Choice choice)
{
    if (isFinished())
        return;
    // The item is marked finished before the handler runs, so a further choice made from inside
    // the handler returns at the check above.
    finish();
    if (chosen_) {
        // Moving the handler into a local keeps it alive for the whole call even if it leads to
        // this window being destroyed; no member is touched after the call.
        auto chosen = std::move(chosen_);
        chosen_ = nullptr;
        chosen(choice);
    }
}

void HostTestStoreWindow::touch(Touch phase, float x, float y)
{
    // Only the release decides, wherever the press began. A preset window ignores touches
    // altogether and waits for its timer.
    if (phase != Touch::Up || preset_)
        return;
    float bx, by, bw, bh;
    buyFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    if (inside(x, y, bx, by, bw, bh)) {
        choose(Choice::Buy);
        return;
    }
    cancelFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    if (inside(x, y, bx, by, bw, bh))
        choose(Choice::Cancel);
}

void HostTestStoreWindow::back()
{
    if (!preset_)
        choose(Choice::Cancel);
}

void HostTestStoreWindow::update(uint64_t nowMicros)
{
    // Zero means that the clock has not started, so a first time of 0 is stored as 1. The half
    // second runs from the first update, not from construction: first updated at 2,000,000, a
    // preset window closes at the first update at or after 2,500,000.
    if (openedAt_ == 0) {
        openedAt_ = nowMicros == 0 ? 1 : nowMicros;
        return;
    }
    if (preset_ && nowMicros >= openedAt_ + kPresetMicros)
        choose(Choice::Preset);
}

void HostTestStoreWindow::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 0.45f);
    const float width = windowWidth(widthPoints);
    float x = (widthPoints - width) / 2.0f;
    float y = (heightPoints - kHeight) / 2.0f;
    // Measures at the real scale and converts back to points, so wrapping compares like with like.
    // A scale of zero or less gives width 0 instead of a division by zero.
    auto pointsWide = [&](const std::string& text) { return scale > 0.0f ? overlay.textWidth(text, scale) / scale : 0.0f; };
    // The band's words, as many on a line as fit between its margins.
    bandLines_.clear();
    bandWidths_.clear();
    std::string word;
    std::istringstream words(bandText());
    while (words >> word) {
        // The first word always opens a line, and a word too wide for the band gets a line of its
        // own, since words are never split.
        if (!bandLines_.empty() && pointsWide(bandLines_.back() + " " + word) <= width - 2.0f * kMargin)
            bandLines_.back() += " " + word;
        else
            bandLines_.push_back(word);
    }
    for (const std::string& line : bandLines_)
        bandWidths_.push_back(pointsWide(line));
    // The empty case is handled apart because size() - 1 would wrap round on an unsigned zero. Two
    // lines give 36 + 18 = 54 points, which also pushes the title and price down by 18.
    const float band = kBandHeight + kBandLine * static_cast<float>(bandLines_.empty() ? 0 : bandLines_.size() - 1);
    overlay.fillRect(x * scale, y * scale, width * scale, kHeight * scale, 0.97f, 0.97f, 0.97f, 1.0f);
    // The band: amber, black words, so nobody takes the window for a real store.
    overlay.fillRect(x * scale, y * scale, width * scale, band * scale, 1.0f, 0.72f, 0.1f, 1.0f);
    auto centred = [&](const std::string& text, float centreX, float top, float grey) {
        float textWidth = overlay.textWidth(text, scale);
        overlay.drawText(text, centreX * scale - textWidth / 2.0f, top * scale, scale, grey, 1.0f);
    };
    for (size_t i = 0; i < bandLines_.size(); ++i)
        centred(bandLines_[i], x + width / 2.0f, y + 10.0f + kBandLine * static_cast<float>(i), 0.0f);
    centred(title_, x + width / 2.0f, y + band + 22.0f, 0.0f);
    centred(price_, x + width / 2.0f, y + band + 52.0f, 0.2f);
    float bx, by, bw, bh;
    buyFrame(widthPoints, heightPoints, bx, by, bw, bh);
    // With a preset outcome both buttons are drawn half transparent, matching touch, which does
    // not react to them then.
    overlay.fillRect(bx * scale, by * scale, bw * scale, bh * scale, 0.2f, 0.55f, 0.25f, preset_ ? 0.5f : 1.0f);
    centred(buyText(), bx + bw / 2.0f, by + 13.0f, 1.0f);
    cancelFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, bh * scale, 0.75f, 0.75f, 0.75f, preset_ ? 0.5f : 1.0f);
    centred(cancelText(), bx + bw / 2.0f, by + 13.0f, 0.0f);
}

std::string HostTestStoreWindow::dumpLine() const
{
    float bx, by, bw, bh, cx, cy, cw, ch;
    buyFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    cancelFrame(widthPoints_, heightPoints_, cx, cy, cw, ch);
    std::string bandWidths;
    // Widths are rounded to a tenth of a point, so 123.46 is written as 123.5. They come from the
    // last draw; before one the list is empty and the field shows "-".
    for (float w : bandWidths_)
        bandWidths += fmt::format("{}{:g}", bandWidths.empty() ? "" : ",", std::round(w * 10.0f) / 10.0f);
    const float width = windowWidth(widthPoints_);
    return fmt::format("teststore product={} price={} state={} buy={:g},{:g},{:g},{:g} cancel={:g},{:g},{:g},{:g} "
                       "title={} window={:g},{:g},{:g},{:g} band={} bandw={} buy_text={} cancel_text={}",
                       product_, dumpQuoted(price_), preset_ ? "closing" : "asking", bx, by, bw, bh, cx, cy, cw, ch,
                       dumpQuoted(title_), (widthPoints_ - width) / 2.0f, (heightPoints_ - kHeight) / 2.0f, width,
                       kHeight, dumpQuoted(bandText()), bandWidths.empty() ? "-" : bandWidths,
                       dumpQuoted(buyText()), dumpQuoted(cancelText()));
}

std::string HostTestStoreWindow::buyText()
{
    return HostTexts::localised("SHOP_SCR_BUY", "Buy");
}

std::string HostTestStoreWindow::cancelText()
{
    return HostTexts::localised("MESSAGEBOX_CANCEL", "Cancel");
}
