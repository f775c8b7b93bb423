#pragma once

#include <chrono>
#include <functional>

// Drains the main-thread queue (on the test's main thread) until `done` holds
// or the time runs out (the limit scaled by scaledBound); returns whether
// `done` held.
bool pumpMainThreadUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));
// Drains the main-thread queue for the given time.
void pumpMainThreadFor(std::chrono::milliseconds time);
