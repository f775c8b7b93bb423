#pragma once

#include "core/JTime.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// The screen between an undo and the result screen: it takes the undone
// reaction ("REACTION_ELEMENTS"), runs its two stages (the results going,
// then the sources coming back) and hands the same message on as
// "REACTION_RESULT" to "ReactionResult". The stages are timed here; their
// pictures are not drawn yet.
class UndoLayout : public Layout {
public:
    static constexpr double kStage1Ms = 2500.0;
    static constexpr double kStage2Ms = 1000.0;

    UndoLayout();
    ~UndoLayout() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dumpState(std::string& out) const override;

    int getStage() const { return stage_; }
    const std::string& getMessage() const { return message_; }

private:
    void showResults();

    std::string message_;
    int stage_ = 0;
    double left_ = 0.0;
    bool sent_ = false;
};
