/*
 * Stretches a waiting limit by a factor read from the environment at each call.
 */
#include "support/TestBounds.h"

#include <cstdlib>

std::chrono::milliseconds scaledBound(std::chrono::milliseconds bound)
{
    double factor = 1.0;
    if (const char* text = std::getenv("ZEMBLE_TEST_TIME_SCALE")) {
        char* end = nullptr;
        double read = std::strtod(text, &end);
        // Text without a leading number, or a value out of range, keeps factor 1.
        if (end != text && read >= 1.0 && read <= 100.0)
            factor = read;
    }
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(bound.count()) * factor));
}
