/*
 * Fills the light message box just before it shows, by forwarding the delegate calls to
 * dialogShown and dialogClosed, which subclasses can override.
 */
#include "tutorial/GlowTutorialOne.h"

#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/Dialog.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <cstdio>

namespace glow_tutorial_one_detail {

// The light is out when this box shows.
constexpr int kLightPercent = 0;

} // namespace glow_tutorial_one_detail

GlowTutorialOne::GlowTutorialOne() : GlowTutorialBase(kName) {}

void GlowTutorialOne::dialogShown(Dialog* dialog)
{
    if (dialog == nullptr)
        return;
    // Slot and power label are handled apart, so a box lacking one still gets the other; an
    // unknown light good leaves the slot unfilled.
    if (Widget* slot = dialog->findChild("slot", true)) {
        if (Commodity* light = ScreenServices::commodity(lightGoodName())) {
            auto* icon = new JImage();
            icon->setName("icon");
            // The slot owns the icon from here on, so nothing else deletes it.
            icon->setOwnedByParent(true);
            icon->setImageName(light->getInfo().getIcon());
            icon->willAppear();
            slot->addChild(icon, 0, true);
        }
    }
    if (Label* power = dialog->findChildAs<Label>("power", true)) {
        char text[16];
        // "%%" prints one percent sign, so the label reads "0%".
        std::snprintf(text, sizeof text, "%d%%", glow_tutorial_one_detail::kLightPercent);
        power->setText(false, text);
    }
}

void GlowTutorialOne::dialogWillShow(Dialog* dialog, uint64_t /*tag*/)
{
    dialogShown(dialog);
}

void GlowTutorialOne::dialogDidClose(Dialog* dialog, uint64_t /*tag*/)
{
    dialogClosed(dialog);
}
