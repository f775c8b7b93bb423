/*
 * Paints a rewards panel from filled rectangles and text, and runs a stored callback when a touch
 * ends on its lower quarter. The page keeps its rectangle in unscaled units, so touch() compares
 * positions directly while draw() multiplies each coordinate by the scale.
 */
#include "platform/host/HouseRewardsPage.h"

#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"

#include <cmath>

HouseRewardsPage::HouseRewardsPage(float x, float y, float width, float height, std::string text,
                                   std::function<void()> redeem)
    : x_(x), y_(y), width_(width), height_(height), text_(std::move(text)), redeem_(std::move(redeem))
{
}

void HouseRewardsPage::touch(Touch phase, float x, float y)
{
    // The "Redeem" button: the lower quarter of the page.
    if (phase == Touch::Up && redeem_ && x >= x_ && x < x_ + width_ && y >= y_ + height_ * 0.75f && y < y_ + height_)
        redeem_();
}

void HouseRewardsPage::draw(HostOverlay& overlay, float, float, float scale)
{
    overlay.fillRect(x_ * scale, y_ * scale, width_ * scale, height_ * scale, 0.95f, 0.95f, 0.9f, 1.0f);
    overlay.drawText(text_, (x_ + 8.0f) * scale, (y_ + 24.0f) * scale, scale, 0.1f, 1.0f);
    overlay.drawText(HouseAdPanel::kCaption, (x_ + 8.0f) * scale, (y_ + height_ * 0.5f) * scale, scale, 0.1f, 1.0f);
    // The button starts at the bound touch() tests: with y 100 and height 200 it covers 250 up to
    // 300, so both fractions must change together.
    overlay.fillRect(x_ * scale, (y_ + height_ * 0.75f) * scale, width_ * scale, height_ * 0.25f * scale, 0.2f, 0.5f,
                     0.3f, 1.0f);
    overlay.drawText("Redeem", (x_ + 8.0f) * scale, (y_ + height_ * 0.9f) * scale, scale, 1.0f, 1.0f);
}

std::string HouseRewardsPage::dumpLine() const
{
    return "houserewards page=" + std::to_string(std::lround(x_)) + "," + std::to_string(std::lround(y_)) + "," +
           std::to_string(std::lround(width_)) + "," + std::to_string(std::lround(height_));
}
