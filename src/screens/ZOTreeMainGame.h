#pragma once

#include "menus/TreeMainGame.h"
#include "modes/ArtifactsEpisodeMessageBox.h"

#include <memory>
#include <string>

// The product's episode tree (made for "TreeMainGame"): an episode that needs
// artifacts shows the artifacts box ("adialog"), from which the player looks
// for them, plays on, or skips the requirement for mana ("mana_for_open_episode",
// nothing in the paid game). A queued "show_a_msg" shows the box for the
// current game at the tree's appearance.
class ZOTreeMainGame : public TreeMainGame {
public:
    static inline const std::string kArtifactsDialogId = "adialog";

    ZOTreeMainGame();
    ~ZOTreeMainGame() override;

    void willAppear() override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void episodeLocked(const std::string& package) override;
    // The box for the current game, whose name becomes the pending package;
    // nothing without a current game.
    void showArtifactsMessage();

    ArtifactsEpisodeMessageBox& getArtifactsBox() { return *artifactsBox_; }

private:
    // Gives the box the artifacts of the package's episode and queues it.
    void queueArtifactsBox(const std::string& package);
    // Skips the pending package's artifacts: for mana (or free), else the bank box.
    void skipArtifacts();
    void openAndPlay(const std::string& package);

    std::unique_ptr<ArtifactsEpisodeMessageBox> artifactsBox_;
};
