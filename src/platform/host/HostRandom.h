#pragma once

#include <string>

namespace HostRandom {

// A random (version 4) UUID in upper-case hexadecimal with dashes; empty when
// the random source fails.
std::string uuid();

} // namespace HostRandom
