#pragma once

#include "ui/DialogDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <string>
#include <vector>

class Game;

// The quests menu (class "QuestsMenu"): its layout's buttons send "play_episode"
// (package, layout parameter), "reset" (package, question key), "show_reset"
// and "refresh" to the current screen. A completed package asks before it is
// replayed, a reset always asks first; every box refers to the package named
// last. Each appearance clears the "new" mark of the quest packages. A name
// that names no package is ignored. Main thread only.
class QuestsMenu : public Layout, public DialogDelegate {
public:
    static constexpr uint64_t kResetTag = 0;
    static constexpr uint64_t kReplayTag = 2;

    QuestsMenu();
    ~QuestsMenu() override;

    void willAppear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    const std::string& getSelectedPackage() const { return selected_; }
    // The question before a completed package is played again (its text key).
    static const char* replayQuestion(const Game& game);
    // The play flow of a package's button, which the main menu's package
    // button shares: a completed package asks `asker` (tag kReplayTag) whether
    // to play it again, and `asked` takes its name; any other starts at once.
    // "Yes" to the question starts the package asked about (`playPackage`).
    static void playOrAskReplay(const Game& game, const std::string& package, const std::string& parameter,
                                DialogDelegate* asker, std::string& asked);
    // Hands "play_episode" (package, parameter, "1") to the program.
    static void playPackage(const std::string& package, const std::string& parameter);

private:
    // The box of the tag with the question, remembering the package.
    void ask(const std::string& package, uint64_t tag, const std::string& question);

    std::string selected_;
};
