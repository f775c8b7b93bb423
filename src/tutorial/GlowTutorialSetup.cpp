/*
 * Attaches the glow tutorial widgets to the groups and shop screens, and does nothing for a null
 * layout or another game id.
 */
#include "tutorial/GlowTutorialSetup.h"

#include "core/Device.h"
#include "tutorial/GlowTutorialOne.h"
#include "tutorial/GlowTutorialThree.h"
#include "tutorial/GlowTutorialTwoAHalf.h"
#include "ui/Widget.h"

namespace glow_tutorial_setup_detail {

constexpr int kGlowTutorialZ = 2000;

bool isThisProduct()
{
    Device* device = Device::instance();
    return device != nullptr && device->getShortGameID() == "zo";
}

// T needs a kName and a default constructor. The name must be the one the widget is built with,
// since the lookup by it is what keeps a second call from adding a duplicate.
template <class T>
void addOnce(Widget& layout)
{
    if (layout.findChild(T::kName, false) != nullptr)
        return;
    auto* tutorial = new T();
    // The layout owns the new widget, so no pointer is kept here.
    tutorial->setOwnedByParent(true);
    layout.addChild(tutorial, kGlowTutorialZ, true);
}

} // namespace glow_tutorial_setup_detail

void addGlowTutorialsToGroupsScreen(Widget* layout)
{
    if (layout == nullptr || !glow_tutorial_setup_detail::isThisProduct())
        return;
    glow_tutorial_setup_detail::addOnce<GlowTutorialOne>(*layout);
    glow_tutorial_setup_detail::addOnce<GlowTutorialThree>(*layout);
}

void addGlowTutorialToShop(Widget* layout)
{
    if (layout == nullptr || !glow_tutorial_setup_detail::isThisProduct())
        return;
    glow_tutorial_setup_detail::addOnce<GlowTutorialTwoAHalf>(*layout);
}
