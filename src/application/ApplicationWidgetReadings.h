#pragma once

// Installs what the toolkit's counters, badges and quotes read from the running
// application (packages, goods, configuration, quotes). The answers ask the
// application of the moment, so they read as none while there is none.
void installWidgetReadings();
