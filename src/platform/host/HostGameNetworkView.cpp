/*
 * Shows the recorded lines in a centred panel whose height follows their number. frame() works out
 * the rectangle in points, and draw() places its text from that rectangle, scaling to pixels last.
 * Both limit the lines to kMaxLines, so the text stays in step with the panel's height.
 */
#include "platform/host/HostGameNetworkView.h"

#include "platform/host/HostOverlay.h"

#include <algorithm>
#include <utility>

HostGameNetworkView::HostGameNetworkView(std::string view, std::string board, std::vector<std::string> lines)
    : view_(std::move(view)), board_(std::move(board)), lines_(std::move(lines))
{
}

// Gives 1 for no lines, 5 for 5 and 12 for 20.
size_t HostGameNetworkView::shownLines() const
{
    // An empty record still shows one line saying so.
    return std::max<size_t>(1, std::min(lines_.size(), kMaxLines));
}

void HostGameNetworkView::frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const
{
    w = std::min(kWidth, widthPoints);
    // With three lines this is 44 + 66 + 8 = 118 points plus the button.
    h = 44.0f + kLineHeight * static_cast<float>(shownLines()) + 8.0f + kButtonHeight;
    x = (widthPoints - w) / 2.0f;
    // A panel taller than the window starts at the top edge, keeping its title visible.
    y = std::max(0.0f, (heightPoints - h) / 2.0f);
}

void HostGameNetworkView::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    drawPanel(overlay, widthPoints, heightPoints, scale);
    float x, y, w, h;
    frame(widthPoints, heightPoints, x, y, w, h);
    auto centred = [&](const std::string& text, float top, float grey) { drawCentred(overlay, text, top, grey, scale); };
    centred(kTitle, y + 14.0f, 0.0f);
    float top = y + 44.0f;
    if (lines_.empty())
        centred(view_ == "achievements" ? "No achievements yet" : "No scores yet", top, 0.4f);
    for (size_t i = 0; i < lines_.size() && i < kMaxLines; ++i) {
        overlay.drawText(lines_[i], (x + 16.0f) * scale, top * scale, scale, 0.2f, 1.0f);
        top += kLineHeight;
    }
    centred("Close", y + h - kButtonHeight + 13.0f, 0.1f);
}

std::string HostGameNetworkView::dumpLine() const
{
    return "gamenetwork view=" + view_ + " board=" + (board_.empty() ? std::string("-") : board_);
}
