// The allocation counter of the counter and progress benchmarks.
#define ZEMBLE_BENCH_ALLOCATION_COUNTER
#include "../AllocationCounter.h"
