#pragma once

#include "modes/PuzzleCommon.h"
#include "screens/LayoutGroupsLandscape.h"
#include "ui/DialogDelegate.h"

#include <string>
#include <vector>

// The landscape puzzle screen: the landscape game screen with the puzzle's
// boxes, the reaction log in the left pane once the puzzle is won, and the
// command "change_pane" (handler "puzzle" while it is shown).
class PuzzleLayout : public LayoutGroupsLandscape, public PuzzleCommon, public DialogDelegate {
public:
    static constexpr const char* kHandlerName = "puzzle";

    PuzzleLayout();
    ~PuzzleLayout() override;

    void willAppear() override;
    void didAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void dumpState(std::string& out) const override;

    DialogDelegate* getDialogDelegate() override { return this; }
    Layout* getLayout() override { return this; }

    // Opens the named pane of the left controller ("hints" by default; a
    // second "hints" closes it).
    void changePane(const std::vector<std::string>& params);
};
