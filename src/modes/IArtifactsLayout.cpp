#include "modes/IArtifactsLayout.h"

// The interface has no code of its own.
