#include "platform/host/HostMoviePlayer.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/PngImage.h"
#include "utils/ofUtils.h"

HostMoviePlayer::HostMoviePlayer(std::string file, uint64_t nowMicros, Ended ended)
    : file_(std::move(file)), startedAt_(nowMicros), ended_(std::move(ended)),
      widthPoints_(DeviceProfile::current().screenWidth)
{
}

HostMoviePlayer* HostMoviePlayer::play(const std::string& file, Ended ended)
{
    return static_cast<HostMoviePlayer*>(HostOverlay::instance().push(
        std::make_unique<HostMoviePlayer>(file, HostClock::monotonicMicros(), std::move(ended))));
}

void HostMoviePlayer::close(bool closedByUser)
{
    if (!playing_)
        return;
    playing_ = false;
    finish();
    Ended ended = std::move(ended_);
    ended_ = nullptr;
    if (ended)
        ended(closedByUser);
}

void HostMoviePlayer::touch(Touch phase, float x, float y)
{
    float left = widthPoints_ - kCloseMargin - kCloseSide;
    bool inside = x >= left && x < left + kCloseSide && y >= kCloseMargin && y < kCloseMargin + kCloseSide;
    if (phase == Touch::Down)
        pressed_ = inside;
    else if (phase == Touch::Up && pressed_ && inside)
        close(true);
    if (phase == Touch::Up || phase == Touch::Cancel)
        pressed_ = false;
}

void HostMoviePlayer::back()
{
    close(true);
}

void HostMoviePlayer::update(uint64_t nowMicros)
{
    if (playing_ && nowMicros >= startedAt_ + kLengthMicros)
        close(false);
}

void HostMoviePlayer::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 1.0f);
    float left = widthPoints - kCloseMargin - kCloseSide;
    const PngImage& close = HostOverlay::closeButtonImage();
    if (close.width != 0)
        overlay.drawImage(close, left * scale, kCloseMargin * scale, kCloseSide * scale, kCloseSide * scale, 1.0f);
    else
        overlay.fillRect(left * scale, kCloseMargin * scale, kCloseSide * scale, kCloseSide * scale, 0.3f, 0.3f,
                         0.3f, 1.0f);
}

std::string HostMoviePlayer::dumpLine() const
{
    return "movie file=" + file_ + " state=" + (playing_ ? "playing" : "ended");
}
