#pragma once

#include "tutorial/GlowTutorialBase.h"
#include "ui/DialogDelegate.h"

// On the groups screens: routes the buttons of a light-out message box it is
// the delegate of: left to the quests, right to the shop.
class GlowTutorialThree : public GlowTutorialBase, public DialogDelegate {
public:
    static constexpr const char* kName = "GlowTutorialThree";

    GlowTutorialThree();

    std::string getConfigKey() const override { return "glow_tutorial_three"; }
    virtual void dialogShown(Dialog* /*dialog*/) {}
    virtual void dialogClosed(Dialog* dialog);

    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
};
