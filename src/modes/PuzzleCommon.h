#pragma once

#include <memory>
#include <string>
#include <vector>

class Dialog;
class DialogDelegate;
class JMessageBox;
class Layout;

// What both puzzle screens add to the game screens: the refusal boxes, the
// win box (once per win, with the episode's text and icon), and the target's
// name posted for other screens when the screen goes.
class PuzzleCommon {
public:
    static constexpr uint64_t kRefusalTag = 0;
    static constexpr uint64_t kWinTag = 1;
    static inline const std::string kWinBoxFile = "message_box/msg_box_puzzle_win.xml";
    static inline const std::string kTargetMessage = "k_puz_help_target_ele";

    PuzzleCommon();
    virtual ~PuzzleCommon();
    PuzzleCommon(const PuzzleCommon&) = delete;
    PuzzleCommon& operator=(const PuzzleCommon&) = delete;

    virtual DialogDelegate* getDialogDelegate() = 0;
    virtual Layout* getLayout() = 0;

    // The current game is completed and its win box was not shown for this win.
    bool isWinDialogDue() const;
    void showWinDialog();
    // Puts the episode's win icon into the box's "icon", replacing an earlier one.
    void setWinIcon(Dialog* dialog);
    void showNoFreeSlotBox();
    void showNotEnoughElementsBox();

protected:
    // "msg_box" with a parameter: true (handled) whatever the parameter.
    bool handleMessageBox(const std::vector<std::string>& params);
    void readTarget();
    void postTarget();
    // The dump line "puzzle target=NAME progress=D/T hint=A,B won=0|1".
    void dumpPuzzle(std::string& out) const;
    JMessageBox* getWinBox() const { return winBox_.get(); }

    std::string targetName_;

private:
    std::unique_ptr<JMessageBox> winBox_;
};
