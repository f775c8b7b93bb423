#pragma once

// Registers the condition classes of episode scripts and condition widgets with
// the object factory under their class names. Each name is registered once per
// process; calling this again registers nothing.
void registerConditionClasses();
