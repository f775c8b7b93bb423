/*
 * Plays a list of pictures by time. loadFromXml fills frameFiles_ with paths and durations, a
 * synchronous loadResources turns them into frames_ with pictures from the cache, and update moves
 * current_ along as elapsed_ passes each duration. Until that load has run, frames_ is empty and
 * nothing is shown. Each picture taken from the cache is noted in heldImages_, so that
 * releaseFrames gives back exactly as many references as were taken.
 */
#include "ui/AnimatedImage.h"

#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "utils/ofUtils.h"

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>
#include <tinyxml.h>

namespace animated_image_detail {

// A frame shorter than this is shown for one update instead of being timed:
// subtracting it could leave the elapsed time as it was.
constexpr JTime kShortestTimedFrame = JTime::fromMilliseconds(1.0);

bool isShort(JTime duration)
{
    // Written as a negated comparison so that a duration that does not compare at all counts as
    // short too, along with zero and negative ones.
    return !(duration >= kShortestTimedFrame);
}

// The length of the decimal number at the start of `text`: an optional sign,
// digits with an optional point, an optional exponent. 0 without digits.
size_t decimalPrefix(const std::string& text)
{
    size_t i = 0;
    auto digit = [&text](size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with a digit after it: "1e3ms" has the prefix "1e3", but "5em" has
    // the prefix "5" and the unit "em".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (digit(e)) {
            while (digit(e))
                ++e;
            i = e;
        }
    }
    return i;
}

} // namespace animated_image_detail

using animated_image_detail::isShort;

AnimatedImage::AnimatedImage() = default;

AnimatedImage::AnimatedImage(const std::string& name) : JImage(name) {}

AnimatedImage::~AnimatedImage() = default;

JTime AnimatedImage::parseDuration(const std::string& text)
{
    // Measuring the number first keeps strtod from accepting forms such as "inf" or hexadecimal.
    // "40ms" gives 0.04 s and "0.5" gives 0.5 s. The unit must match exactly, so "2 s", with its
    // space, falls through to the default.
    size_t length = animated_image_detail::decimalPrefix(text);
    double number = length > 0 ? std::strtod(text.substr(0, length).c_str(), nullptr) : 0.0;
    auto seconds = static_cast<double>(static_cast<float>(number));
    std::string unit = text.substr(length);
    if (unit.empty() || unit == "s")
        return JTime::fromSeconds(seconds);
    if (unit == "ms")
        return JTime::fromMilliseconds(seconds);
    return JTime::fromSeconds(kDefaultFrameSeconds);
}

void AnimatedImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JImage::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    ofRectangle frame = getFrame();
    if (frame.width == 0.0f && frame.height == 0.0f)
        setAutoSize(true);
    defaultDuration_ = JTime::fromSeconds(kDefaultFrameSeconds);
    if (const char* duration = element->Attribute("duration"))
        defaultDuration_ = parseDuration(duration);
    // Read after "duration", so "fps" wins when both are given; 25 gives 0.04 s. Both must be
    // settled before the loop below, where frames without a duration of their own take the result.
    if (element->Attribute("fps") != nullptr)
        defaultDuration_ = JTime::fromSeconds(1.0f / xmlAttrFloat(element, "fps", 0.0f));
    loop_ = true;
    if (element->Attribute("loop") != nullptr)
        loop_ = xmlAttrInt(element, "loop", 1) != 0;
    // Without the attribute the playing flag keeps its value, whereas the loop flag above goes
    // back to true.
    if (element->Attribute("stopped") != nullptr)
        playing_ = xmlAttrInt(element, "stopped", 0) == 0;
    frameFiles_.clear();
    for (const TiXmlElement* child = element->FirstChildElement("Frame"); child != nullptr;
         child = child->NextSiblingElement("Frame")) {
        const char* image = child->Attribute("image");
        if (image == nullptr)
            continue;
        std::string resolved = resolvePath(xmlPath, image);
        if (!isContainedRelativePath(resolved)) {
            ofLog(OF_LOG_ERROR,
                  fmt::format("layout file {}: frame image {} leaves the data folder; refused", xmlPath, image));
            continue;
        }
        const char* own = child->Attribute("duration");
        frameFiles_.push_back({resolved, own != nullptr ? parseDuration(own) : defaultDuration_});
    }
}

void AnimatedImage::loadResources(bool async)
{
    JImage::loadResources(async);
    frames_.clear();
    current_ = -1;
    setImage(nullptr);
    ImageManager* cache = imageCache();
    if (cache != nullptr) {
        // An asynchronous load just asks the cache to fetch the pictures and leaves frames_ empty;
        // a later synchronous call builds the frames.
        if (async) {
            for (const FrameFile& file : frameFiles_)
                cache->preloadImage(file.path, false, false, getPriority());
        } else {
            // References of an earlier load are given back before new ones are taken.
            releaseFrames();
            frames_.reserve(frameFiles_.size());
            for (const FrameFile& file : frameFiles_) {
                ScalingImage* image = cache->getImage(file.path, false);
                // A picture that could not be loaded still gets a frame, so positions and timing
                // match the file list, but there is no reference to give back. A path listed twice
                // is held twice.
                if (image != nullptr)
                    heldImages_.push_back(file.path);
                frames_.push_back({image, file.duration});
            }
        }
    }
    elapsed_ = JTime();
}

void AnimatedImage::unloadResources()
{
    frames_.clear();
    current_ = -1;
    // The image pointer is cleared before the references go back, so the widget does not point at
    // a picture the cache may drop.
    setImage(nullptr);
    releaseFrames();
    JImage::unloadResources();
}

void AnimatedImage::releaseFrames()
{
    ImageManager* cache = imageCache();
    if (cache != nullptr)
        for (const std::string& path : heldImages_)
            cache->releaseImage(path);
    heldImages_.clear();
}

void AnimatedImage::willAppear()
{
    JImage::willAppear();
    if (!frames_.empty()) {
        current_ = 0;
        showCurrent();
    }
}

bool AnimatedImage::restart()
{
    elapsed_ = JTime();
    if (frames_.empty())
        return false;
    current_ = 0;
    showCurrent();
    return true;
}

void AnimatedImage::update(JTime dt)
{
    JImage::update(dt);
    if (frames_.empty()) {
        if (getImage() != nullptr)
            setImage(nullptr);
        return;
    }
    if (!playing_)
        return;
    // After a load there is no current frame until willAppear, restart, showFrame or this line
    // picks one.
    if (current_ < 0)
        current_ = 0;
    elapsed_ += dt;
    // One long update can pass several frames: with frames of 100 ms and 250 ms elapsed, two are
    // passed and 50 ms remain. A frame stays when the elapsed time just equals its duration. Each
    // turn that goes on has subtracted at least a millisecond, so the loop ends; zero-length
    // frames in a looping list would otherwise keep it running forever.
    for (;;) {
        JTime duration = frames_[static_cast<size_t>(current_)].duration;
        if (isShort(duration)) {
            // Shown for this one update: one frame on, and the time starts again.
            advance();
            elapsed_ = JTime();
            break;
        }
        if (!(elapsed_ > duration))
            break;
        elapsed_ -= duration;
        // At the end of a list that does not loop, the last frame stays current and is shown once
        // more below.
        if (!advance())
            break;
        // A short frame reached on the way is shown until the next update.
        if (isShort(frames_[static_cast<size_t>(current_)].duration)) {
            elapsed_ = JTime();
            break;
        }
    }
    showCurrent();
}

bool AnimatedImage::advance()
{
    // A looping list with a single frame wraps to that same frame.
    if (static_cast<size_t>(current_) + 1 < frames_.size()) {
        ++current_;
        return true;
    }
    if (loop_) {
        current_ = 0;
        return true;
    }
    playing_ = false;
    return false;
}

void AnimatedImage::showCurrent()
{
    // The frame's picture can be null when its load failed; the widget then shows nothing for that
    // frame's time.
    if (current_ >= 0 && static_cast<size_t>(current_) < frames_.size())
        setImage(frames_[static_cast<size_t>(current_)].image);
}

void AnimatedImage::showFrame(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= frames_.size())
        return;
    current_ = index;
    showCurrent();
}

void AnimatedImage::describe(std::string& out) const
{
    JImage::describe(out);
    out += " frame=" + (current_ >= 0 ? std::to_string(current_) : std::string("-")) + "/" +
           std::to_string(frames_.size());
    out += playing_ ? " playing=1" : " playing=0";
}
