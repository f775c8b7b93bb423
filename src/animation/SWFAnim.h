#pragma once

#include "core/JTime.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Json;
class ScalingImage;

// A frame-by-frame animation exported from a vector-animation tool
// ("SWFAnim"). The animation file ("ani") holds frames of nested textured
// nodes, each placed by a 2×3 matrix; every frame becomes a hidden child
// widget and the frame of the elapsed time is shown, looping without end.
// Events ("Event" children) are sent at given points of the first pass.
//
// The file and its textures are outside input: paths that leave the data
// folder are refused, and node trees are cut at kMaxNodeDepth levels and
// kMaxNodes nodes per file, each cut with one log line.
class SWFAnim : public Widget {
public:
    // Nested "Node" levels built below a frame.
    static constexpr int kMaxNodeDepth = 32;
    // Nodes built from one file.
    static constexpr int kMaxNodes = 20000;

    // One "Event" child: sent with the widget as sender once the first pass
    // reaches `percent` of the frames.
    class EventInfo {
    public:
        EventInfo();
        virtual ~EventInfo();
        EventInfo(const EventInfo&) = delete;
        EventInfo& operator=(const EventInfo&) = delete;

        // "id", "percent" (clamped into [0, 1], missing is 0), "once" and the
        // text, parsed as JSON when not empty.
        void load(const TiXmlElement* element);
        void fire(Widget* sender);

        const std::string& getId() const { return id_; }
        float getPercent() const { return percent_; }
        Json* getData() const { return data_.get(); }
        int getCount() const { return count_; }

    private:
        std::string id_;
        std::unique_ptr<Json> data_;
        float percent_ = -1.0f;
        bool once_ = false;
        int count_ = 0;
    };

    SWFAnim();
    explicit SWFAnim(const std::string& name);
    // Gives back each texture once.
    ~SWFAnim() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void update(JTime dt) override;
    // " frame=I/N".
    void describe(std::string& out) const override;

    size_t getFrameCount() const { return frames_.size(); }
    unsigned getCurrentFrame() const { return currentFrame_; }
    Widget* getFrameWidget(size_t index) const { return index < frames_.size() ? frames_[index].get() : nullptr; }
    float getFramesPerSecond() const { return framesPerSecond_; }
    const std::vector<std::unique_ptr<EventInfo>>& getEvents() const { return events_; }

private:
    void loadFrame(const TiXmlElement* element);
    void loadNodes(const TiXmlElement* element, Widget* parent, int depth);
    ScalingImage* getTexture(const std::string& path);
    // The rate the frames advance at: the file's, or 30 when it is not a
    // positive finite number.
    double frameRate() const;

    std::map<std::string, ScalingImage*> textures_;
    JTime elapsed_;
    float framesPerSecond_ = 30.0f;
    std::vector<WeakRef<Widget>> frames_;
    std::vector<std::unique_ptr<EventInfo>> events_;
    unsigned currentFrame_ = 0;
    float lastProgress_ = -1.0f;

    // Loading state: the folder of the layout file (the base of textures),
    // the file's name and the node budget.
    std::string baseFolder_;
    std::string aniName_;
    int nodesBuilt_ = 0;
    bool depthCutLogged_ = false;
    bool countCutLogged_ = false;
};

// The transform a node's matrix (a, b, c, d, tx, ty) gives: position, rotation
// in degrees (finite, in [0, 360)) and scale.
struct SWFNodeTransform {
    ofPoint position;
    float degrees = 0.0f;
    ofPoint scale{1.0f, 1.0f, 0.0f};
};
SWFNodeTransform swfNodeTransform(const std::vector<float>& matrix);
