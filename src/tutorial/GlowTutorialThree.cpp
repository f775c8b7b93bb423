/*
 * Turns the result of a closed message box into a change of screen. The delegate calls forward to
 * the virtual dialogShown and dialogClosed, so a subclass can replace the reaction without
 * touching the delegate interface.
 */
#include "tutorial/GlowTutorialThree.h"

#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"
#include "ui/LayoutManager.h"
#include "ui/WidgetServices.h"

GlowTutorialThree::GlowTutorialThree() : GlowTutorialBase(kName) {}

void GlowTutorialThree::dialogClosed(Dialog* dialog)
{
    // A dialog of another type yields 0, which matches neither branch below, so nothing happens.
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    const int result = box != nullptr ? box->getResult() : 0;
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    if (result == 1) {
        LayoutManager* layouts = services->getLayoutManager();
        // "back" is requested before the quests layout; without a layout manager the portrait menu
        // is chosen.
        services->changeLayout("back", std::string());
        if (layouts != nullptr && layouts->isLandscape())
            services->changeLayout("TreeQuests", "crossfade");
        else
            services->changeLayout("QuestsMenu", "crossfade");
    } else if (result == 3) {
        services->changeLayout("Shop", "crossfade");
    }
}

void GlowTutorialThree::dialogWillShow(Dialog* dialog, uint64_t /*tag*/)
{
    dialogShown(dialog);
}

void GlowTutorialThree::dialogDidClose(Dialog* dialog, uint64_t /*tag*/)
{
    dialogClosed(dialog);
}
