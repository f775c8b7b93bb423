#pragma once

class Widget;

// STAND-IN for the shop's glow tutorial until the tutorials land: attaching
// it does nothing. Its owner replaces these files.
class GlowTutorialTwoAHalf {
public:
    // Adds the shop's glow tutorial to the shop layout; nothing yet.
    static void attachToShop(Widget& shop);
};
