#pragma once

#include "tutorial/GlowTutorialBase.h"
#include "ui/DialogDelegate.h"

// On the groups screens: fills a light-out message box it is the delegate of
// with the light good's icon (in "slot") and the light's percentage ("power").
class GlowTutorialOne : public GlowTutorialBase, public DialogDelegate {
public:
    static constexpr const char* kName = "GlowTutorialOne";

    GlowTutorialOne();

    std::string getConfigKey() const override { return "glow_tutorial_one"; }
    virtual void dialogShown(Dialog* dialog);
    virtual void dialogClosed(Dialog* /*dialog*/) {}

    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
};
