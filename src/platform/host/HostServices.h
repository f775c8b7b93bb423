#pragma once

#include <functional>

// The host services' share of each loop step (polling, due reminders, overlay
// animations): update() runs on the main thread after the main-thread queue.
namespace HostServices {

// Registers a step under its owner (one per owner; a second replaces the first).
void add(const void* owner, std::function<void()> step);
void remove(const void* owner);
// Runs every registered step in the order they were added.
void update();

} // namespace HostServices
