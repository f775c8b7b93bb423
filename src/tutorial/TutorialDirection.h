#pragma once

class Widget;

// The direction code (see `TutorialPopup`) an arrow at the widget should have:
// its "tutorial_direction" property, else from where its centre lies on the
// design screen: towards the nearer screen edge, or a two-part code in a
// corner. "left" for a null widget.
int tutorialDirectionFor(Widget* widget);
