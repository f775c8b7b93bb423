#pragma once

class RenderedTetrisElementAim;

// Fades the aim in (to alpha 50) or out over 0.3 s when its shown state
// changes; nothing when it is unchanged or there is no aim.
void setAimShown(RenderedTetrisElementAim* aim, bool shown);
