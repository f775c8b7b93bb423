#pragma once

#include "types/ofRectangle.h"

// The whole window (0, 0, screen width, screen height) in design units,
// letterbox bands included, from the process-wide screen scaler.
ofRectangle visibleDesignArea();
