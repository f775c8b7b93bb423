// The skeleton benchmarks read the bundle through the tests' NullDevice.
#include "../../tests/support/NullDevice.cpp"
