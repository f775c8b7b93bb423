// The allocation counter of the text benchmarks.
#define ZEMBLE_BENCH_ALLOCATION_COUNTER
#include "../AllocationCounter.h"
