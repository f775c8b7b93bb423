#pragma once

#include "platform/host/HostOverlayItem.h"

#include <functional>
#include <string>

// The house rewards page: a non-modal panel in a rectangle of the window
// listing the rewards, with a "Redeem" button and the local caption.
class HouseRewardsPage : public HostOverlayItem {
public:
    HouseRewardsPage(float x, float y, float width, float height, std::string text, std::function<void()> redeem);

    bool isModal() const override { return false; }
    void touch(Touch phase, float x, float y) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

private:
    float x_, y_, width_, height_;
    std::string text_;
    std::function<void()> redeem_;
};
