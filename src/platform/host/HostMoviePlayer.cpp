#include "platform/host/HostMoviePlayer.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostFiles.h"
#include "platform/host/PngImage.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

HostMoviePlayer::HostMoviePlayer(std::string file, uint64_t nowMicros, Ended ended, const std::string& path)
    : file_(std::move(file)), now_(nowMicros), startedAt_(nowMicros), ended_(std::move(ended)),
      widthPoints_(DeviceProfile::current().screenWidth)
{
    const std::string suffix = ".seq";
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return;
    if (!readSequence(path, frames_, fps_)) {
        ofLog(OF_LOG_WARNING, "movie: %s is not a readable picture sequence; a black second plays", file_.c_str());
        return;
    }
    lengthMicros_ = static_cast<uint64_t>(frames_.size()) * 1000000 / static_cast<uint64_t>(fps_);
}

HostMoviePlayer::~HostMoviePlayer()
{
    HostOverlay::instance().forgetTexture(picture_);
}

HostMoviePlayer* HostMoviePlayer::play(const std::string& file, Ended ended, const std::string& path)
{
    return static_cast<HostMoviePlayer*>(HostOverlay::instance().push(
        std::make_unique<HostMoviePlayer>(file, HostClock::monotonicMicros(), std::move(ended), path)));
}

bool HostMoviePlayer::readSequence(const std::string& path, std::vector<std::string>& frames, int& fps)
{
    frames.clear();
    std::string text;
    if (!HostFiles::readAll(path, text))
        return false;
    return parseSequence(text, path.substr(0, path.rfind('/') + 1), frames, fps);
}

bool HostMoviePlayer::parseSequence(const std::string& text, const std::string& folder,
                                    std::vector<std::string>& frames, int& fps)
{
    frames.clear();
    if (text.size() > kMaxSequenceBytes)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, "sequence") || document.RootElement() == nullptr ||
        std::string(document.RootElement()->Value()) != "Sequence")
        return false;
    int rate = 10;
    document.RootElement()->QueryIntAttribute("fps", &rate);
    std::vector<std::string> found;
    for (const TiXmlElement* frame = document.RootElement()->FirstChildElement("Frame"); frame != nullptr;
         frame = frame->NextSiblingElement("Frame")) {
        const char* name = frame->Attribute("file");
        if (name == nullptr || !isContainedRelativePath(name) || found.size() >= kMaxFrames)
            return false;
        found.push_back(folder + name);
    }
    if (found.empty())
        return false;
    frames = std::move(found);
    fps = std::clamp(rate, 1, 60);
    return true;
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
    now_ = std::max(now_, nowMicros);
    if (playing_ && nowMicros >= startedAt_ + lengthMicros_)
        close(false);
}

void HostMoviePlayer::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!frames_.empty()) {
        const uint64_t elapsed = now_ > startedAt_ ? now_ - startedAt_ : 0;
        const size_t index = std::min<size_t>(elapsed * static_cast<uint64_t>(fps_) / 1000000, frames_.size() - 1);
        if (index != shownFrame_) {
            shownFrame_ = index;
            overlay.forgetTexture(picture_);
            if (!picture_.load(frames_[index]) || picture_.width > kMaxFrameSide || picture_.height > kMaxFrameSide)
                picture_ = PngImage();
        }
        if (picture_.width != 0 && picture_.height != 0) {
            // Letterboxed: the whole picture, centred.
            const float w = widthPoints * scale;
            const float h = heightPoints * scale;
            const float fit = std::min(w / static_cast<float>(picture_.width), h / static_cast<float>(picture_.height));
            const float pw = static_cast<float>(picture_.width) * fit;
            const float ph = static_cast<float>(picture_.height) * fit;
            overlay.drawImage(picture_, (w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph, 1.0f);
        }
    }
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
