// The benchmarks run on the tests' NullDevice.
#include "../../tests/support/NullDevice.cpp"
