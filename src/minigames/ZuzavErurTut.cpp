/*
 * Runs a help sequence over the game. Either set-up call turns three anchor points into the frames
 * of one step and creates the painter; start then makes the step current, and each accepted touch
 * advances the frame index until the step is marked done. Drawing and placement both look the
 * frame up through the current step name and index, so they show nothing once either stops
 * matching. Set-up has to come before start, which ignores a name it cannot find.
 */
#include "minigames/ZuzavErurTut.h"

#include "core/Json.h"
#include "core/ServiceHooks.h"
#include "graphics/ScreenScaler.h"
#include "tutorial/TutFrameRender.h"

namespace {

const char* const kFrameKeys[3] = {"MT_TUT_01", "MT_TUT_02", "MT_TUT_03"};
// Parallel to kFrameKeys by index: the first two frames point up and the third points down.
const int kFrameArrows[3] = {2, 2, 3};
const float kFrameArrowPositions[3] = {0.08f, 0.88f, 0.8f};
constexpr float kAnchorSize = 30.0f;

// Without service hooks the key itself becomes the text, so a frame still shows something.
std::string localText(const std::string& key)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->localize(key) : key;
}

} // namespace

// The qualified call runs this class's own reset; an override in a derived class cannot run here,
// as that part of the object is already destroyed.
ZuzavErurTut::~ZuzavErurTut()
{
    ZuzavErurTut::reset();
}

void ZuzavErurTut::reset()
{
    steps_.clear();
    delete renderer_;
    renderer_ = nullptr;
}

// The touch rectangle repeats the anchor, but flags stays 0, so a touch anywhere moves these
// frames on.
void ZuzavErurTut::buildStartup(const float points[3][2])
{
    reset();
    renderer_ = new TutFrameRender();
    auto step = std::make_unique<Step>();
    step->name = kStartup;
    for (int i = 0; i < 3; ++i) {
        Frame frame;
        frame.anchorX = points[i][0];
        frame.anchorY = points[i][1];
        frame.anchorWidth = kAnchorSize;
        frame.anchorHeight = kAnchorSize;
        frame.touchX = points[i][0];
        frame.touchY = points[i][1];
        frame.touchWidth = kAnchorSize;
        frame.touchHeight = kAnchorSize;
        frame.text = localText(kFrameKeys[i]);
        frame.arrow = kFrameArrows[i];
        frame.arrowPosition = kFrameArrowPositions[i];
        step->frames.push_back(frame);
    }
    steps_[kStartup] = std::move(step);
}

void ZuzavErurTut::setUp(const std::string& anchors)
{
    Json json(anchors);
    float points[3][2];
    for (int i = 0; i < 3; ++i) {
        JsonNode node = json.get(kFrameKeys[i]);
        // A marker absent from the JSON puts its frame at 0,0 instead of failing.
        points[i][0] = node.isNull() ? 0.0f : node.get("x").asFloat();
        points[i][1] = node.isNull() ? 0.0f : node.get("y").asFloat();
    }
    buildStartup(points);
}

void ZuzavErurTut::setUpDefault()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float w = static_cast<float>(scaler.getDesignWidth());
    const float h = static_cast<float>(scaler.getDesignHeight());
    // The last two points hang on the right and bottom edges: a 320x480 design puts the third at
    // 240,395.
    const float points[3][2] = {{3.0f, 45.0f}, {w - 30.0f, 45.0f}, {w - 80.0f, h - 85.0f}};
    buildStartup(points);
}

ZuzavErurTut::Step* ZuzavErurTut::findStep(const std::string& name)
{
    auto it = steps_.find(name);
    return it == steps_.end() ? nullptr : it->second.get();
}

void ZuzavErurTut::start(const std::string& name)
{
    Step* step = findStep(name);
    if (step == nullptr || step->done || active_)
        return;
    currentStep_ = name;
    frameIndex_ = 0;
    active_ = true;
}

// Null for a missing step or an index outside its frames, which covers a reset that dropped the
// steps while the name and index stayed.
const ZuzavErurTut::Frame* ZuzavErurTut::shownFrame() const
{
    auto it = steps_.find(currentStep_);
    if (it == steps_.end() || frameIndex_ < 0 || frameIndex_ >= static_cast<int>(it->second->frames.size()))
        return nullptr;
    return &it->second->frames[static_cast<size_t>(frameIndex_)];
}

bool ZuzavErurTut::touch(int x, int y)
{
    if (!active_)
        return false;
    const Frame* frame = shownFrame();
    if (frame != nullptr && (frame->flags & 1) != 0) {
        const double dx = x;
        const double dy = y;
        // The rectangle is half open: from 100 with a width of 30 it takes 100 to 129, and 130 is
        // outside.
        if (!(frame->touchX <= dx && dx < frame->touchX + frame->touchWidth && frame->touchY <= dy &&
              dy < frame->touchY + frame->touchHeight))
            return false;
    }
    nextFrame();
    return true;
}

// With three frames, moving on from index 2 gives 3, which marks the step done and ends the
// tutorial. A step that has vanished just ends it.
void ZuzavErurTut::nextFrame()
{
    ++frameIndex_;
    Step* step = findStep(currentStep_);
    if (step == nullptr || frameIndex_ >= static_cast<int>(step->frames.size())) {
        if (step != nullptr)
            step->done = true;
        active_ = false;
    }
}

void ZuzavErurTut::draw()
{
    if (!active_ || renderer_ == nullptr)
        return;
    const Frame* frame = shownFrame();
    if (frame == nullptr)
        return;
    renderer_->draw(frame->text, frame->anchorX, frame->anchorY, frame->anchorWidth, frame->anchorHeight, frame->arrow,
                    frame->arrowPosition);
}

bool ZuzavErurTut::placeShown(TutFrameRender::Placement& placement) const
{
    const Frame* frame = active_ && renderer_ != nullptr ? shownFrame() : nullptr;
    if (frame == nullptr)
        return false;
    placement = renderer_->place(frame->text, frame->anchorX, frame->anchorY, frame->anchorWidth, frame->anchorHeight,
                                 frame->arrow, frame->arrowPosition);
    return true;
}

std::string ZuzavErurTut::doneStepNames(const std::string& separator) const
{
    std::string out;
    bool first = true;
    for (const auto& [name, step] : steps_) {
        if (!step->done)
            continue;
        if (!first)
            out += separator;
        out += name;
        first = false;
    }
    return out;
}

// Also stops a step in progress; start can then show it again from its first frame.
void ZuzavErurTut::clearDone()
{
    for (auto& entry : steps_)
        entry.second->done = false;
    active_ = false;
}
