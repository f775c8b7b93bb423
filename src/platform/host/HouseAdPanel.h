#pragma once

#include "platform/host/HostOverlayItem.h"
#include "platform/host/PngImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MoviePlayback;

// A house ad over the game: a short video (a movie played in the picture
// area, or without one a flat colour with a moving band for its frames; a
// progress bar) or a still panel (interstitial with its picture,
// diagnostics), always captioned as a local ad, with a close button at the
// top right (the back key closes too). A video ends by itself at the movie's
// end (a movie that cannot be played: one log line, then the flat video
// from its start); a panel stays until closed. Modal.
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
    // `file`: a video's movie or a panel's picture (empty: none).
    static HouseAdPanel* show(Kind kind, const std::string& tag, int frames, int fps, Shown shown, Ended ended,
                              const std::string& file = std::string());
    static const char* kindName(Kind kind);
    // The close button at the top right of a window `widthPoints` wide.
    static void drawCloseButton(HostOverlay& overlay, float widthPoints, float scale);
    static bool isOnCloseButton(float widthPoints, float x, float y);
    // Whether the item is still on the host overlay (not yet dropped).
    static bool isOnOverlay(const HostOverlayItem* item);
    // "X,Y,W,H" of the close button, in points.
    static std::string closeRectText(float widthPoints);

    // A panel's picture, shown letterboxed in the picture area; one that
    // cannot be read (or is larger than 2048 x 2048) leaves the flat colour.
    void setPicture(std::string picture) { picture_ = std::move(picture); }
    // A video's movie, started at the panel's start (main thread).
    void setMovie(const std::string& path);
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
    // Draws the picture fitted into the area; false without one.
    bool drawPicture(HostOverlay& overlay, float left, float top, float width, float height);
    // How far the video is, 0 to 1, and its number of frames (a movie's
    // declared pictures).
    float progress() const;
    int frameCount() const;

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
    std::string picture_;
    bool pictureLoaded_ = false;
    PngImage pictureImage_;
    std::unique_ptr<MoviePlayback> movie_;
};
