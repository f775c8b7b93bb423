#pragma once

// Registers the advertising classes with the object factory: the network
// adapters, the offer-wall bonus handlers and the rewards screen.
void registerAdClasses();
