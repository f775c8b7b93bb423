#pragma once

class GLTestContext;

// The one GL context of the text benchmarks, current on the benchmark thread.
GLTestContext& textBenchGl();
