// The allocation counter of the screen switch benchmarks.
#define ZEMBLE_BENCH_ALLOCATION_COUNTER
#include "../AllocationCounter.h"
