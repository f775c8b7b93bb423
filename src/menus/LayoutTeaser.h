#pragma once

#include "animation/EffectorGroup.h"
#include "core/JTime.h"
#include "core/WeakRef.h"
#include "ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

class AnimationController;
class Label;
class TiXmlDocument;
class TiXmlElement;

// A scripted cut-scene: its layout file lists "Stage" elements after the
// widgets, each showing a caption, starting animations and effectors,
// playing a voice line and sending commands, timed by the clock or by the
// position of its music track. A tap skips to the next stage (unless the
// script forbids it); the back key always does. The script decides where the
// screen leads through its commands; the screen never leaves by itself.
// Main thread.
class LayoutTeaser : public Layout {
public:
    static inline const std::string kTransitionSound = "quest_intro_transition";

    LayoutTeaser();
    ~LayoutTeaser() override;
    // Where the script's running effectors take its widgets.
    void addMotions(WidgetMotions& motions) const override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void touchUp(const ofPoint& point) override;
    void lostFocus() override;
    void gotFocus() override;
    void onBack() override;
    void describe(std::string& out) const override;

    virtual void startNextStage();
    virtual void runAction(const TiXmlElement* action);
    virtual bool isSkippable() const { return skippable_; }
    void skip();

    // Leaves the running script (as the screen does when it goes) and plays
    // the layout file `file` from its first stage, in place.
    void replaceScript(const std::string& file);

    bool isFinished() const { return finished_; }
    // The stages started since the screen was last shown.
    int getStageIndex() const { return stageIndex_; }
    JTime getClock() const { return clock_; }
    JTime getStageEnd() const { return stageEnd_; }
    JTime getWatchTime() const { return watchTime_; }
    EffectorGroup& getEffectors() { return effectors_; }

private:
    // The item of an action: a widget anywhere below the screen.
    Widget* findItem(const TiXmlElement* action);
    // The effector's name: "id", else the item's name and the next count.
    std::string effectorName(const TiXmlElement* action, Widget* item);
    void showItem(Widget* item);
    void leave();

    int effectorCounter_ = 0;
    std::unique_ptr<TiXmlDocument> script_;
    const TiXmlElement* currentStage_ = nullptr;
    bool skippable_ = true;
    bool finished_ = false;
    WeakRef<Widget> blink_;
    WeakRef<Label> caption_;
    JTime defaultStageTime_;
    JTime clock_;
    JTime stageEnd_;
    JTime watchTime_;
    std::string music_;
    EffectorGroup effectors_;
    bool noMusic_ = true;
    std::string voiceName_;
    void* voiceHandle_ = nullptr;
    JTime savedMusicPosition_ = JTime::fromMilliseconds(-1);
    std::vector<WeakRef<AnimationController>> controllers_;
    int stageIndex_ = 0;
    // Counts the scripts read, so a stage notices when a command replaced it.
    int scriptGeneration_ = 0;
};
