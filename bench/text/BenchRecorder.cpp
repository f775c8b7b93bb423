// The layout benchmarks record drawing through the tests' recorder.
#include "../../tests/support/DrawRecorder.cpp"
