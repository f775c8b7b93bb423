/*
 * Combines the layout groups with the common puzzle code in one screen object. Where a base asks
 * for a dialog delegate or a layout, the object hands out itself, so such a pointer is valid just
 * as long as the screen lives.
 */
#pragma once

#include "modes/PuzzleCommon.h"
#include "screens/LayoutGroups.h"

#include <string>
#include <vector>

// The portrait puzzle screen: the portrait game screen with the puzzle's boxes.
class PuzzlePortraitLayout : public LayoutGroups, public PuzzleCommon {
public:
    PuzzlePortraitLayout();
    ~PuzzlePortraitLayout() override;

    void willAppear() override;
    void didAppear() override;
    void willDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void dumpState(std::string& out) const override;

    DialogDelegate* getDialogDelegate() override { return this; }
    Layout* getLayout() override { return this; }
};
