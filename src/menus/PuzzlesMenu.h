#pragma once

#include "ui/DialogDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <string>
#include <vector>

// The puzzles menu (class "PuzzlesMenu"): the twin of the quests menu for the
// "puzzle" packages. The direct children of its "puzzles" container name their
// package in the property "game"; a completed one shows its "ready" mark and
// its "play" button in the state "ready". "play_episode" makes the package
// current before the program starts it and always counts as handled; "reset"
// always asks "PUZ_MSG_RESET_CONFIRM" (tag 1), a completed package the replay
// question (tag 2). A name that names no package is ignored. Main thread only.
class PuzzlesMenu : public Layout, public DialogDelegate {
public:
    static constexpr uint64_t kResetTag = 1;
    static constexpr uint64_t kReplayTag = 2;

    PuzzlesMenu();
    ~PuzzlesMenu() override;

    void willAppear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    const std::string& getSelectedPackage() const { return selected_; }

private:
    void refreshPuzzles();
    void playPuzzle(const std::string& package, const std::string& parameter);
    void ask(const std::string& package, uint64_t tag, const std::string& question);

    std::string selected_;
};
