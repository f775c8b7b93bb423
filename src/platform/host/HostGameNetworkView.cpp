#include "platform/host/HostGameNetworkView.h"

#include "platform/host/DeviceProfile.h"

#include <algorithm>
#include <utility>

HostGameNetworkView::HostGameNetworkView(std::string view, std::string board, std::vector<std::string> lines)
    : view_(std::move(view)), board_(std::move(board)), lines_(std::move(lines))
{
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

size_t HostGameNetworkView::shownLines() const
{
    // An empty record still shows one line saying so.
    return std::max<size_t>(1, std::min(lines_.size(), kMaxLines));
}

void HostGameNetworkView::frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const
{
    w = std::min(kWidth, widthPoints);
    h = 44.0f + kLineHeight * static_cast<float>(shownLines()) + 8.0f + kButtonHeight;
    x = (widthPoints - w) / 2.0f;
    y = std::max(0.0f, (heightPoints - h) / 2.0f);
}

void HostGameNetworkView::buttonFrame(float widthPoints, float heightPoints, float& x, float& y, float& w,
                                      float& h) const
{
    float px, py, pw, ph;
    frame(widthPoints, heightPoints, px, py, pw, ph);
    x = px;
    y = py + ph - kButtonHeight;
    w = pw;
    h = kButtonHeight;
}

void HostGameNetworkView::touch(Touch phase, float x, float y)
{
    if (phase != Touch::Up)
        return;
    float bx, by, bw, bh;
    buttonFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    if (x >= bx && x < bx + bw && y >= by && y < by + bh)
        finish();
}

void HostGameNetworkView::back()
{
    finish();
}

void HostGameNetworkView::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 0.4f);
    float x, y, w, h;
    frame(widthPoints, heightPoints, x, y, w, h);
    overlay.fillRect(x * scale, y * scale, w * scale, h * scale, 0.95f, 0.95f, 0.95f, 1.0f);
    float bx, by, bw, bh;
    buttonFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, 1.0f * scale, 0.7f, 0.7f, 0.7f, 1.0f);
    auto centred = [&](const std::string& text, float top, float grey) {
        float width = overlay.textWidth(text, scale);
        overlay.drawText(text, (x + w / 2.0f) * scale - width / 2.0f, top * scale, scale, grey, 1.0f);
    };
    centred(kTitle, y + 14.0f, 0.0f);
    float top = y + 44.0f;
    if (lines_.empty())
        centred(view_ == "achievements" ? "No achievements yet" : "No scores yet", top, 0.4f);
    for (size_t i = 0; i < lines_.size() && i < kMaxLines; ++i) {
        overlay.drawText(lines_[i], (x + 16.0f) * scale, top * scale, scale, 0.2f, 1.0f);
        top += kLineHeight;
    }
    centred("Close", by + 13.0f, 0.1f);
}

std::string HostGameNetworkView::dumpLine() const
{
    return "gamenetwork view=" + view_ + " board=" + (board_.empty() ? std::string("-") : board_);
}
