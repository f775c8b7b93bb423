#pragma once

// Random helpers over the C library's rand(), which other code seeds and uses
// directly too.

// Seeds rand() from the clock, or with a given value.
void ofSeedRandom();
void ofSeedRandom(int seed);
// rand() / 2^31: a float in [0, 1).
float ofRandomuf();
// min(a, b) + |b - a| * rand() / 2^31; a when both are equal.
float ofRandom(float a, float b);
