/*
 * Runs one ad panel on the host overlay, from its creation to a single closing report. `show`
 * gives a new panel its movie or picture and its callbacks before the overlay takes it over. From
 * then on `update` reports the first frame, advances the movie or the flat video's clock and ends
 * a video that has run out, while `draw` paints the current state. The close button, the back key
 * and the video's end all go through `close`, which lets only the first of them count. `draw` also
 * stores the window's width, which `touch` and `dumpLine` use to place the close button.
 */
#include "platform/host/HouseAdPanel.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MoviePlayback.h"
#include "platform/host/PngImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Both counts are divisors later, so they are held to at least 1. The screen's width stands in
// until the first `draw` brings the window's own.
HouseAdPanel::HouseAdPanel(Kind kind, std::string tag, int frames, int fps, uint64_t nowMicros)
    : kind_(kind), tag_(std::move(tag)), frames_(std::max(frames, 1)), fps_(std::clamp(fps, 1, 60)),
      startedAt_(nowMicros), now_(nowMicros), widthPoints_(DeviceProfile::current().screenWidth)
{
}

HouseAdPanel::~HouseAdPanel()
{
    // This has to happen in the destructor's body, while `pictureImage_` still exists.
    HostOverlay::instance().forgetTexture(pictureImage_);
}

void HouseAdPanel::setMovie(const std::string& path)
{
    // The movie gets the panel's own start time, so both count from the same moment.
    movie_ = path.empty() ? nullptr : std::make_unique<MoviePlayback>(path, startedAt_);
}

HouseAdPanel* HouseAdPanel::show(Kind kind, const std::string& tag, int frames, int fps, Shown shown, Ended ended,
                                 const std::string& file)
{
    // The panel is complete before it is pushed, so the overlay never holds one without its media
    // or callbacks. The overlay owns it afterwards; the returned pointer owns nothing and may be
    // checked with `isOnOverlay` before use.
    auto panel = std::make_unique<HouseAdPanel>(kind, tag, frames, fps, HostClock::monotonicMicros());
    if (panel->isVideo())
        panel->setMovie(file);
    else
        panel->setPicture(file);
    panel->setShown(std::move(shown));
    panel->setEnded(std::move(ended));
    return static_cast<HouseAdPanel*>(HostOverlay::instance().push(std::move(panel)));
}

const char* HouseAdPanel::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Rewarded:
        return "rewarded";
    case Kind::Video:
        return "video";
    case Kind::Interstitial:
        return "interstitial";
    case Kind::Debug:
        return "debug";
    }
    return "debug";
}

void HouseAdPanel::close(bool completed)
{
    if (!open_)
        return;
    // Cleared before the callback runs, so a callback that calls `close` again returns at the test
    // above.
    open_ = false;
    if (movie_ != nullptr)
        movie_->stop();
    finish();
    // Moved to a local, so the call does not depend on the member any more. Dropping `shown_` as
    // well means that a panel closed before its first update never reports being shown.
    Ended ended = std::move(ended_);
    ended_ = nullptr;
    shown_ = nullptr;
    if (ended)
        ended(completed && isVideo());
}

int HouseAdPanel::currentFrame() const
{
    if (!isVideo())
        return 0;
    // The movie counts pictures and this is an index from 0, so one is taken off; before the first
    // picture it stays 0.
    if (movie_ != nullptr)
        return static_cast<int>(std::max<int64_t>(movie_->picturesShown() - 1, 0));
    // With 10 frames at 10 a second, 350000 microseconds give frame 3; from one second on the
    // index stays at 9, the last frame.
    const uint64_t elapsed = now_ > startedAt_ ? now_ - startedAt_ : 0;
    return static_cast<int>(std::min<uint64_t>(elapsed * static_cast<uint64_t>(fps_) / 1000000, frames_ - 1));
}

void HouseAdPanel::touch(Touch phase, float x, float y)
{
    // The press must both begin and end on the button: sliding off before lifting closes nothing,
    // nor does sliding onto it from elsewhere.
    const bool inside = isOnCloseButton(widthPoints_, x, y);
    if (phase == Touch::Down)
        pressed_ = inside;
    else if (phase == Touch::Up && pressed_ && inside)
        close(false);
    if (phase == Touch::Up || phase == Touch::Cancel)
        pressed_ = false;
}

void HouseAdPanel::back()
{
    close(false);
}

void HouseAdPanel::update(uint64_t nowMicros)
{
    if (!open_)
        return;
    // The panel's time never runs backwards, even if an earlier time is passed in.
    now_ = std::max(now_, nowMicros);
    if (shown_) {
        // Emptied before the call, so it runs once. The callback may close the panel, hence the
        // second look at `open_` before the movie is touched.
        Shown shown = std::move(shown_);
        shown_ = nullptr;
        shown();
        if (!open_)
            return;
    }
    if (movie_ != nullptr) {
        // While the movie plays, its own end decides and the frame count below is not consulted. A
        // failed movie is dropped, but only after its reason has been logged, and the same call
        // goes on to the flat video's timing.
        switch (movie_->update(now_)) {
        case MoviePlayback::State::Playing:
            return;
        case MoviePlayback::State::Ended:
            close(true);
            return;
        case MoviePlayback::State::Failed:
            HostLog::line("house ads: cannot play the video: " + movie_->reason() + "; a flat video plays");
            movie_.reset();
            break;
        }
    }
    // 10 frames at 10 a second last 1000000 microseconds. Still panels have a length too, but the
    // `isVideo` test keeps them open.
    const uint64_t length = static_cast<uint64_t>(frames_) * 1000000 / static_cast<uint64_t>(fps_);
    if (isVideo() && now_ >= startedAt_ + length)
        close(true);
}

void HouseAdPanel::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    const float w = widthPoints * scale;
    const float h = heightPoints * scale;
    overlay.fillRect(0.0f, 0.0f, w, h, 0.0f, 0.0f, 0.0f, 1.0f);
    // The picture area, letterboxed 4:3 in the middle.
    const float pictureHeight = std::min(h, w * 0.75f);
    // A 320 x 480 point window at scale 2 is 640 x 960 pixels: the picture is 480 high and begins
    // at 240. In a wide window the height is capped at the window's, and `top` becomes 0.
    const float top = (h - pictureHeight) * 0.5f;
    if (isVideo()) {
        overlay.fillRect(0.0f, top, w, pictureHeight, 200.0f / 255.0f, 40.0f / 255.0f, 160.0f / 255.0f, 1.0f);
        // The condition itself draws the movie; a returned width of 0 means no picture appeared,
        // and the band is drawn instead.
        if (movie_ == nullptr || movie_->draw(overlay, 0.0f, top, w, pictureHeight).w <= 0.0f) {
            // A band moving down the picture with the frames, kept in its upper half.
            const float step = static_cast<float>(currentFrame()) / static_cast<float>(frames_);
            overlay.fillRect(0.0f, top + step * pictureHeight * 0.4f, w, pictureHeight * 0.08f, 1.0f, 1.0f, 1.0f,
                             0.6f);
        }
        // Progress bar at the bottom of the picture.
        overlay.fillRect(0.0f, top + pictureHeight - 6.0f * scale, w * progress(), 6.0f * scale, 1.0f, 1.0f, 1.0f,
                         1.0f);
    } else {
        overlay.fillRect(0.0f, top, w, pictureHeight, 0.15f, 0.2f, 0.3f, 1.0f);
        // The result is not needed: without a picture the flat colour just painted remains, and
        // the title goes on top either way.
        drawPicture(overlay, 0.0f, top, w, pictureHeight);
        const std::string title = kind_ == Kind::Debug ? "Diagnostics: house client, fill states" : tag_;
        overlay.drawText(title, (w - overlay.textWidth(title, scale)) * 0.5f, top + pictureHeight * 0.3f, scale, 1.0f,
                         1.0f);
    }
    // Made once: a frame allocates nothing.
    static const std::string caption = kCaption;
    overlay.drawText(caption, (w - overlay.textWidth(caption, scale)) * 0.5f, top + pictureHeight * 0.75f, scale,
                     1.0f, 1.0f);
    // Drawn last, so nothing of the panel covers it.
    drawCloseButton(overlay, widthPoints, scale);
}

float HouseAdPanel::progress() const
{
    // A movie is measured by time, and one of unknown length stays at 0. The flat video counts the
    // frame it is on, so the last of 10 frames gives a full bar.
    if (movie_ != nullptr) {
        const uint64_t length = movie_->lengthMicros();
        return length > 0 ? std::min(1.0f, static_cast<float>(movie_->elapsedMicros()) / static_cast<float>(length))
                          : 0.0f;
    }
    return static_cast<float>(currentFrame() + 1) / static_cast<float>(frames_);
}

int HouseAdPanel::frameCount() const
{
    if (!isVideo())
        return 1;
    // The declared number can be lower than what has been shown; taking the larger keeps the
    // dumped frame from exceeding its total.
    if (movie_ != nullptr)
        return static_cast<int>(std::max<int64_t>(movie_->declaredPictures(), currentFrame() + 1));
    return frames_;
}

bool HouseAdPanel::drawPicture(HostOverlay& overlay, float left, float top, float width, float height)
{
    if (picture_.empty())
        return false;
    if (!pictureLoaded_) {
        // Set before the attempt, so a picture that fails to load is not tried again on each
        // frame.
        pictureLoaded_ = true;
        if (!pictureImage_.load(picture_) || pictureImage_.width > kMaxPictureSide ||
            pictureImage_.height > kMaxPictureSide)
            pictureImage_ = PngImage();
    }
    if (pictureImage_.width == 0 || pictureImage_.height == 0)
        return false;
    overlay.drawFitted(pictureImage_, left, top, width, height);
    return true;
}

void HouseAdPanel::drawCloseButton(HostOverlay& overlay, float widthPoints, float scale)
{
    const float left = widthPoints - kCloseMargin - kCloseSide;
    const PngImage& button = HostOverlay::closeButtonImage();
    if (button.width != 0)
        overlay.drawImage(button, left * scale, kCloseMargin * scale, kCloseSide * scale, kCloseSide * scale, 1.0f);
    else
        overlay.fillRect(left * scale, kCloseMargin * scale, kCloseSide * scale, kCloseSide * scale, 0.3f, 0.3f, 0.3f,
                         1.0f);
}

bool HouseAdPanel::isOnCloseButton(float widthPoints, float x, float y)
{
    // The same square that `drawCloseButton` paints, without its right and bottom edges: at 320
    // points wide, x from 278 to below 314 and y from 6 to below 42.
    const float left = widthPoints - kCloseMargin - kCloseSide;
    return x >= left && x < left + kCloseSide && y >= kCloseMargin && y < kCloseMargin + kCloseSide;
}

std::string HouseAdPanel::dumpLine() const
{
    return std::string("housead kind=") + kindName(kind_) + " tag=" + (tag_.empty() ? "-" : tag_) +
           " state=" + (open_ ? "playing" : "closing") + " frame=" + std::to_string(currentFrame() + 1) + "/" +
           std::to_string(frameCount()) + " close=" + closeRectText(widthPoints_);
}

bool HouseAdPanel::isOnOverlay(const HostOverlayItem* item)
{
    // Only addresses are compared and `item` is never dereferenced, so a client can ask about a
    // panel the overlay may have dropped.
    if (item == nullptr)
        return false;
    for (const auto& held : HostOverlay::instance().items())
        if (held.get() == item)
            return true;
    return false;
}

std::string HouseAdPanel::closeRectText(float widthPoints)
{
    // A width of 320 gives "278,6,36,36".
    const int left = static_cast<int>(std::lround(widthPoints - kCloseMargin - kCloseSide));
    return std::to_string(left) + "," + std::to_string(static_cast<int>(kCloseMargin)) + "," +
           std::to_string(static_cast<int>(kCloseSide)) + "," + std::to_string(static_cast<int>(kCloseSide));
}
