#pragma once

#include <chrono>

// The longest a test waits for another thread or process (a tool, a server, a
// worker): `bound` times the factor in the environment variable
// ZEMBLE_TEST_TIME_SCALE (a number from 1 to 100; default 1, for slow or busy
// machines and sanitizer builds under load). It never times the code under test.
std::chrono::milliseconds scaledBound(std::chrono::milliseconds bound);
