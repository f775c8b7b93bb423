#include "tutorial/GlowTutorialTwoAHalf.h"

void GlowTutorialTwoAHalf::attachToShop(Widget& shop)
{
    (void)shop;
}
