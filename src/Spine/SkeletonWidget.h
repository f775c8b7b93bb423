#pragma once

#include "animation/SkeletonControl.h"
#include "core/EventListener.h"
#include "graphics/VertexBuffer.h"
#include "ui/Flip.h"
#include "ui/Widget.h"

#include <memory>
#include <string>

class Json;
class JsonNode;

namespace skel {
class AnimationState;
class AnimationStateData;
class Atlas;
class Skeleton;
class SkeletonData;
} // namespace skel

// A skeletal animation (layout tag "SkeletonWidget"): loads the atlas
// ("atlas", below the resolution folder) and the skeleton file ("data")
// when it appears, runs its "Scenario" command list at every appearance,
// advances the animation each frame, sends the keyed events to the event bus
// and draws the region attachments through a vertex buffer.
class SkeletonWidget : public Widget, public Flip, public EventListener, public SkeletonControl {
public:
    SkeletonWidget();
    explicit SkeletonWidget(const std::string& name);
    ~SkeletonWidget() override;

    bool onEvent(const Event& event) override;
    void setFlip(bool x, bool y) override;
    void setFlipX(bool x) override;
    void setFlipY(bool y) override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    ofRectangle getBounds() const override { return bounds_; }
    // " skeleton=FILE anim=NAME time=T" ("-" for no animation).
    void describe(std::string& out) const override;

    // Sets the animation on track 0, replacing what it played.
    void play(const std::string& name, bool loop) override;
    // Runs a command list ("play", "add", "clear", "flip", "timeScale").
    void runCommands(Json* commands);

    bool isLoaded() const { return skeleton_ != nullptr; }
    skel::Skeleton* getSkeleton() const { return skeleton_.get(); }
    skel::AnimationState* getAnimationState() const { return state_.get(); }
    const skel::Atlas* getAtlas() const { return atlas_.get(); }
    VertexBuffer* getVertexBuffer() const { return vertexBuffer_.get(); }
    float getTimeScale() const { return timeScale_; }
    float getBaseScale() const { return baseScale_; }
    // The name of the current animation of track 0, empty for none.
    std::string getCurrentAnimation() const;
    // The name whose events run their JSON data as commands. No layout sets
    // it; tests do.
    void setListenedEventForTesting(const std::string& name) { listenedEvent_ = name; }

private:
    void loadSkeleton();
    void freeSkeleton();
    void applyFlip();
    void runCommand(const JsonNode& command);
    void sendKeyedEvent(const std::string& name, const std::string& text);

    std::unique_ptr<skel::Skeleton> skeleton_;
    std::unique_ptr<skel::AnimationState> state_;
    std::unique_ptr<skel::Atlas> atlas_;
    std::unique_ptr<skel::SkeletonData> skeletonData_;
    std::unique_ptr<skel::AnimationStateData> stateData_;
    float timeScale_ = 1.0f;
    std::unique_ptr<Json> scenario_;
    std::string listenedEvent_;
    BatchQuad quad_;
    int blendMode_ = 0;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    float baseScale_ = 1.0f;
    int trackIndex_ = 0;
    ofRectangle bounds_{0.0f, 0.0f, 0.0f, 0.0f};
    std::string dataPath_;
    std::string atlasPath_;
    std::string dataAttribute_;
};
