#pragma once

#include "platform/host/HostOverlayItem.h"
#include "platform/host/PngImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A house ad over the game: a short animated video (its pictures, or without
// them a flat colour with a moving band; a progress bar) or a still panel
// (interstitial with its picture, diagnostics), always
// captioned as a local ad, with a close button at the top right (the back key
// closes too). A video ends by itself after its frames; a panel stays until
// closed. Modal.
class HouseAdPanel : public HostOverlayItem {
public:
    static constexpr const char* kCaption = "House ad: local, no network, no money";
    static constexpr float kCloseSide = 36.0f;
    static constexpr float kCloseMargin = 6.0f;
    static constexpr uint32_t kMaxPictureSide = 2048;

    enum class Kind { Rewarded, Video, Interstitial, Debug };
    // Called once: the first frame is up.
    using Shown = std::function<void()>;
    // Called once at the end: true when a video ran to its end, false when it
    // was closed early (a panel reports false when closed).
    using Ended = std::function<void(bool completed)>;

    HouseAdPanel(Kind kind, std::string tag, int frames, int fps, uint64_t nowMicros);
    ~HouseAdPanel() override;
    // Puts a panel on the host overlay (main thread).
    static HouseAdPanel* show(Kind kind, const std::string& tag, int frames, int fps, Shown shown, Ended ended,
                              std::vector<std::string> pictures = {});
    static const char* kindName(Kind kind);
    // The close button at the top right of a window `widthPoints` wide.
    static void drawCloseButton(HostOverlay& overlay, float widthPoints, float scale);
    static bool isOnCloseButton(float widthPoints, float x, float y);
    // Whether the item is still on the host overlay (not yet dropped).
    static bool isOnOverlay(const HostOverlayItem* item);
    // "X,Y,W,H" of the close button, in points.
    static std::string closeRectText(float widthPoints);

    // The pictures shown letterboxed in the picture area: a video's frames
    // (one per frame), a panel's one picture. A picture that cannot be read
    // (or is larger than 2048 x 2048) leaves the flat colour.
    void setPictures(std::vector<std::string> pictures) { pictures_ = std::move(pictures); }
    void setShown(Shown shown) { shown_ = std::move(shown); }
    void setEnded(Ended ended) { ended_ = std::move(ended); }
    // Ends the panel; `completed` only counts for a video at its end.
    void close(bool completed);
    int currentFrame() const;

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void update(uint64_t nowMicros) override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

private:
    bool isVideo() const { return kind_ == Kind::Rewarded || kind_ == Kind::Video; }
    // Draws the current picture fitted into the area; false without one.
    bool drawPicture(HostOverlay& overlay, float left, float top, float width, float height);

    Kind kind_;
    std::string tag_;
    int frames_;
    int fps_;
    uint64_t startedAt_;
    uint64_t now_;
    Shown shown_;
    Ended ended_;
    bool open_ = true;
    bool pressed_ = false;
    float widthPoints_;
    std::vector<std::string> pictures_;
    size_t loaded_ = SIZE_MAX;
    PngImage picture_;
};
