#pragma once

#include "platform/host/HostOverlayItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The local test store's payment window: a band saying that no money is
// charged, the product's title and price, "Buy" and "Cancel" (also the back
// key), in the player's language. With a preset outcome it only shows and
// closes itself after half a second. Window points, centred, narrowed to a
// narrow screen with a margin; the band's words wrap onto a second line when
// they do not fit across it.
class HostTestStoreWindow : public HostOverlayItem {
public:
    enum class Choice { Buy, Cancel, Preset };

    static constexpr float kWidth = 360.0f;
    static constexpr float kHeight = 200.0f;
    static constexpr float kBandHeight = 36.0f;
    static constexpr float kButtonWidth = 150.0f;
    static constexpr float kButtonHeight = 44.0f;
    // The room kept free at each side of the window on a narrow screen, and
    // at each side of the band's lines in the window.
    static constexpr float kMargin = 8.0f;
    // The band's height for each line more than one.
    static constexpr float kBandLine = 18.0f;
    static constexpr uint64_t kPresetMicros = 500000;

    // `chosen` hears the first choice once (not when the window is dropped
    // unanswered, as when the game quits).
    HostTestStoreWindow(std::string product, std::string title, std::string price, bool preset,
                        std::function<void(Choice)> chosen);

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

    // The buttons in window points for a window of the given size.
    static void buyFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h);
    static void cancelFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h);
    // The window's width on a screen of the given width.
    static float windowWidth(float widthPoints);
    // The band's text: the localised "TEST_STORE_TITLE", or its English text.
    static std::string bandText();
    // The buttons' words: the localised "SHOP_SCR_BUY" and "MESSAGEBOX_CANCEL",
    // or their English.
    static std::string buyText();
    static std::string cancelText();

private:
    void choose(Choice choice);

    std::string product_;
    std::string title_;
    std::string price_;
    bool preset_;
    std::function<void(Choice)> chosen_;
    uint64_t openedAt_ = 0;
    float widthPoints_;
    float heightPoints_;
    // The band's lines as last drawn, with their widths in window points.
    std::vector<std::string> bandLines_;
    std::vector<float> bandWidths_;
};
