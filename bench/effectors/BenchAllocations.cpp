// The allocation counter of the effector benchmarks.
#define ZEMBLE_BENCH_ALLOCATION_COUNTER
#include "../AllocationCounter.h"
