#pragma once

#include "animation/EffectorGroup.h"
#include "core/JTime.h"
#include "core/WeakRef.h"
#include "screens/PowerCounter.h"
#include "ui/Layout.h"
#include "ui/ParticleWidget.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>


// The screen between a successful reaction and its result ("Reaction"): the
// two sources fly to the centre, the results appear there, the light counts
// down by the cost; then the reaction document goes on to "ReactionResult".
// A lifted touch, the back key or "skip" hand over at once. Main thread only.
class BaseLayoutReaction : public Layout {
public:
    struct ResultEntry {
        std::string name;
        bool isNew = false;
    };

    static constexpr double kBaseFlightMs = 1000.0;
    static constexpr double kFlightMsPer100Light = 2000.0;
    static constexpr double kReactionFadeMs = 1000.0 / 3.0;
    static constexpr float kBurstLifeMs = 100.0f;

    BaseLayoutReaction();
    ~BaseLayoutReaction() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void touchUp(const ofPoint& point) override;
    void lostFocus() override;
    void takeParameter(std::string& out) override;
    void onBack() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dumpState(std::string& out) const override;

    virtual void startPowerCounter();
    virtual void buildElements(const std::string& document) = 0;
    virtual void startFlash();
    virtual void showPentagram();
    // Moves the particles of the flying sources along with their pictures.
    void followSources();

    const std::string& getGameName() const { return gameName_; }
    JTime getFlightTime() const { return flightTime_; }
    void addCreatedWidget(Widget* widget) { createdWidgets_.push_back(widget); }
    void addEffector(Effector* effector, bool owned) { effects_.add(effector, owned); }
    void addNamedEffector(const std::string& name, Effector* effector, bool owned)
    {
        effects_.addNamed(name, effector, owned);
    }
    const std::vector<ResultEntry>& getResults() const { return results_; }
    bool isFinished() const { return finished_; }
    const PowerCounter& getPowerCounter() const { return powerCounter_; }
    // The centre burst of this showing while it exists.
    ParticleWidget* getBurst() const { return burst_.get(); }
    // The centre point: the origin of the frame of "center", or (0, 0).
    ofPoint centrePoint();
    // Hands the document to the result screen, once per showing.
    void finish();

private:
    // Deletes the burst of this showing when it is still there.
    void dropBurst();

    double clock_ = 0.0;
    JTime flightTime_;
    std::vector<ResultEntry> results_;
    std::vector<Widget*> createdWidgets_;
    uint8_t cost_ = 0;
    EffectorGroup effects_;
    std::string document_;
    std::mutex mutex_;
    bool finished_ = false;
    bool flashPlayed_ = false;
    bool hasGame_ = false;
    std::string gameName_;
    PowerCounter powerCounter_;
    WeakRef<ParticleWidget> burst_;
};
