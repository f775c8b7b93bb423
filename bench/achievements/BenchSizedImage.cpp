// The screen's pictures are the tests' sized stand-ins.
#include "../../tests/support/SizedImage.cpp"
