#pragma once

class Widget;

// Adds "GlowTutorialOne" and "GlowTutorialThree" to a groups screen, once per
// screen object, in this product only.
void addGlowTutorialsToGroupsScreen(Widget* layout);
// Adds "GlowTutorialTwoAHalf" to the shop screen, once per screen object, in
// this product only.
void addGlowTutorialToShop(Widget* layout);
