// The allocation counter of the widget tree benchmarks.
#define ZEMBLE_BENCH_ALLOCATION_COUNTER
#include "../AllocationCounter.h"
