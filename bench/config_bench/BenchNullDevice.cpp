// The benchmarks run on the tests' NullDevice and value cipher.
#include "../../tests/support/ConfigCipher.cpp"
#include "../../tests/support/NullDevice.cpp"
