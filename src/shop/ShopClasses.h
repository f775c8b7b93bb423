#pragma once

// Enters the shop's widget classes into the object factory under their layout
// tags. Runs its registrations once per process.
void registerShopClasses();
