#pragma once

#include "core/JTime.h"
#include "ui/JImage.h"

#include <string>
#include <vector>

class ScalingImage;

// An image that flips through a list of pictures ("Animation"), each shown for
// its own duration, once or in a loop. The frames come from "Frame" children
// ("image", "duration"); the default duration is 0.1 s, or "duration", or
// 1/"fps". The pictures belong to the image cache: the widget holds one
// reference for every frame picture it could load while its resources are
// loaded. With no frames it shows nothing, also when it has an "image" of its
// own. A frame shorter than a millisecond is shown for exactly one update.
class AnimatedImage : public JImage {
public:
    // The default frame duration, and what a duration text with a unit other
    // than "s" or "ms" gives.
    static constexpr double kDefaultFrameSeconds = 0.1;

    struct FrameFile {
        std::string path;
        JTime duration;
    };

    AnimatedImage();
    explicit AnimatedImage(const std::string& name);
    ~AnimatedImage() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Shows the first frame; time and the playing flag stay.
    void willAppear() override;
    void update(JTime dt) override;
    void loadResources(bool async) override;
    void unloadResources() override;
    // The image, then "frame=I/N" (I "-" for none) and "playing=0|1".
    void describe(std::string& out) const override;

    // Makes frame `index` (from 0) current and shows it; nothing without such
    // a frame. Time and the playing flag stay.
    void showFrame(int index);

    // A number at the start of the text (single precision), then "s", "ms" or
    // no unit (seconds); another unit gives 0.1 s. No number reads as 0.
    static JTime parseDuration(const std::string& text);

    const std::vector<FrameFile>& getFrameFiles() const { return frameFiles_; }
    size_t getFrameCount() const { return frames_.size(); }
    // The current frame's position; −1 for none.
    int getCurrentFrame() const { return current_; }
    JTime getElapsed() const { return elapsed_; }
    JTime getDefaultDuration() const { return defaultDuration_; }
    bool isLoop() const { return loop_; }
    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }

protected:
    void setLoop(bool loop) { loop_ = loop; }
    // Current = the first frame, shown; elapsed 0. False without frames.
    bool restart();
    void setElapsed(JTime elapsed) { elapsed_ = elapsed; }

private:
    struct Frame {
        ScalingImage* image;
        JTime duration;
    };
    // The next frame by the loop rule; false (and no longer playing) when a
    // non-looping animation is on its last frame.
    bool advance();
    void showCurrent();
    // Gives back the cache references taken by the last synchronous load.
    void releaseFrames();

    std::vector<FrameFile> frameFiles_;
    std::vector<Frame> frames_;
    // The frame files whose picture the cache handed out (and is owed back).
    std::vector<std::string> heldImages_;
    JTime defaultDuration_ = JTime::fromSeconds(kDefaultFrameSeconds);
    int current_ = -1;
    JTime elapsed_;
    bool loop_ = true;
    bool playing_ = true;
};
