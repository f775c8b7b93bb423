#pragma once

#include "animation/EffectorGroup.h"
#include "core/JTime.h"
#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

class Game;

// The screen between an undo and the result screen: it takes the undone
// reaction ("REACTION_ELEMENTS"), lets its results spiral into the middle of
// the field, then lets the restored sources move apart into a row, and hands
// the same message on as "REACTION_RESULT" to "ReactionResult".
class UndoLayout : public Layout {
public:
    static constexpr double kReactionMs = 1000.0;
    static constexpr double kStage2Ms = 1000.0;
    static constexpr double kStage1Ms = 2500.0;
    // The radius the spiral starts from and the degrees it turns.
    static constexpr float kSpiralRadius = 256.0f;
    static constexpr float kSpiralTurn = 380.0f;
    static constexpr int kSpiralPoints = 32;

    UndoLayout();
    ~UndoLayout() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dumpState(std::string& out) const override;

    // One picture of the element, named "ele_" + index, added to the field
    // (which owns it); the screen removes it again when its stage ends.
    virtual Widget* createElementImage(Widget* field, int index, const std::string& name);

    int getStage() const { return stage_; }
    const std::string& getMessage() const { return message_; }
    // The spiral of a picture or particle is named "path_" + its name.
    const EffectorGroup& getEffectors() const { return effectors_; }
    const ofPoint& getCentre() const { return centre_; }
    // The pictures and particles still shown.
    int countImages() const;

private:
    void showResults();
    void animateReactionWidget();
    // Removes the pictures and particles made so far.
    void dropCreated();
    Game* messageGame(const std::string& text) const;
    void addSpiral(Widget* target, const ofPoint& centre, float startDegrees);

    EffectorGroup effectors_;
    std::vector<WeakRef<Widget>> created_;
    std::string message_;
    ofPoint centre_{0.0f, 0.0f, 0.0f};
    WeakRef<Widget> field_;
    int stage_ = 0;
};
