#pragma once

#include "animation/EffectorGroup.h"
#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class Commodity;
class IArtifactsLayout;
class LogicElementInfo;

// One artifact hint on the artifacts screen, named after its good: an
// invisible child that carries the hint out on `apply` (consuming the good
// under its own rule) and takes it back on `cancel`. A "HINT_HIDE" without
// data, or with its good's name, cancels an active control. It reaches the
// screen only through `IArtifactsLayout`. Main thread only.
class ArtHintControl : public Widget, public EventListener {
public:
    ArtHintControl(IArtifactsLayout* owner, const std::string& good);
    ~ArtHintControl() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool onEvent(const Event& event) override;
    virtual void apply() = 0;
    virtual void cancel() = 0;

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    // The good, looked up at each use; null when the registry has none.
    Commodity* getGood() const;

    // The names of the artifact's elements in file order that are discovered.
    static std::vector<std::string> collectArtifactElements(IArtifactsLayout* owner);
    // The discovered element's record now; null when unknown.
    static LogicElementInfo* findDiscovered(const std::string& name);

protected:
    IArtifactsLayout* getOwner() const { return owner_; }
    void consumeOne();

private:
    EffectorGroup effects_;
    IArtifactsLayout* owner_;
    bool active_ = false;
};
