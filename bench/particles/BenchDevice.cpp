// The particle benchmarks read the bundle and temporary files through the tests' NullDevice.
#include "../../tests/support/NullDevice.cpp"
