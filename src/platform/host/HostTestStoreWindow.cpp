#include "platform/host/HostTestStoreWindow.h"

#include "core/StringUtils.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"
#include "resources/Localization.h"

#include <fmt/format.h>

namespace {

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
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

std::string HostTestStoreWindow::bandText()
{
    static const char* const kEnglish = "Test store: no money is charged";
    Localization* localization = Localization::instance();
    std::string text =
        localization != nullptr ? localization->getString("TEST_STORE_TITLE", Localization::kEmptyWhenMissing) : "";
    return text.empty() ? std::string(kEnglish) : text;
}

void HostTestStoreWindow::buyFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h)
{
    x = (widthPoints - kWidth) / 2.0f + 20.0f;
    y = (heightPoints - kHeight) / 2.0f + kHeight - kButtonHeight - 16.0f;
    w = kButtonWidth;
    h = kButtonHeight;
}

void HostTestStoreWindow::cancelFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h)
{
    buyFrame(widthPoints, heightPoints, x, y, w, h);
    x += kWidth - 40.0f - kButtonWidth;
}

void HostTestStoreWindow::choose(Choice choice)
{
    if (isFinished())
        return;
    finish();
    if (chosen_) {
        auto chosen = std::move(chosen_);
        chosen_ = nullptr;
        chosen(choice);
    }
}

void HostTestStoreWindow::touch(Touch phase, float x, float y)
{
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
    float x = (widthPoints - kWidth) / 2.0f;
    float y = (heightPoints - kHeight) / 2.0f;
    overlay.fillRect(x * scale, y * scale, kWidth * scale, kHeight * scale, 0.97f, 0.97f, 0.97f, 1.0f);
    // The band: amber, black words, so nobody takes the window for a real store.
    overlay.fillRect(x * scale, y * scale, kWidth * scale, kBandHeight * scale, 1.0f, 0.72f, 0.1f, 1.0f);
    auto centred = [&](const std::string& text, float centreX, float top, float grey) {
        float width = overlay.textWidth(text, scale);
        overlay.drawText(text, centreX * scale - width / 2.0f, top * scale, scale, grey, 1.0f);
    };
    centred(bandText(), x + kWidth / 2.0f, y + 10.0f, 0.0f);
    centred(title_, x + kWidth / 2.0f, y + kBandHeight + 22.0f, 0.0f);
    centred(price_, x + kWidth / 2.0f, y + kBandHeight + 52.0f, 0.2f);
    float bx, by, bw, bh;
    buyFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, bh * scale, 0.2f, 0.55f, 0.25f, preset_ ? 0.5f : 1.0f);
    centred("Buy", bx + bw / 2.0f, by + 13.0f, 1.0f);
    cancelFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, bh * scale, 0.75f, 0.75f, 0.75f, preset_ ? 0.5f : 1.0f);
    centred("Cancel", bx + bw / 2.0f, by + 13.0f, 0.0f);
}

std::string HostTestStoreWindow::dumpLine() const
{
    float bx, by, bw, bh, cx, cy, cw, ch;
    buyFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    cancelFrame(widthPoints_, heightPoints_, cx, cy, cw, ch);
    return fmt::format("teststore product={} price={} state={} buy={:g},{:g},{:g},{:g} cancel={:g},{:g},{:g},{:g}",
                       product_, dumpQuoted(price_), preset_ ? "closing" : "asking", bx, by, bw, bh, cx, cy, cw, ch);
}
