#pragma once

#include "screens/ScreenServices.h"

// The features' services with every default answer: no program, no goods, no
// screens; paths are the relative paths, texts the keys. Tests derive from it
// and override what they need.
class NullScreenServices : public ScreenServices {
};
