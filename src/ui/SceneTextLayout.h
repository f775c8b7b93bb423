#pragma once

// Has the mini-games' wrapped scene-node texts laid out and drawn by the label
// text layout (word-wrapped, centred both ways).
void installSceneTextLayout();
