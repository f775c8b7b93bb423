#include "math/ofMath.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace of_math_detail {

// rand() / 2^31 in double; below 1 because rand() is at most 2^31 - 1.
double unitRandom()
{
    return static_cast<double>(std::rand()) / 2147483648.0;
}

} // namespace of_math_detail

void ofSeedRandom()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void ofSeedRandom(int seed)
{
    std::srand(static_cast<unsigned>(seed));
}

float ofRandomuf()
{
    float value = static_cast<float>(of_math_detail::unitRandom());
    // The largest values round up to 1 in float; keep the result below 1.
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

float ofRandom(float a, float b)
{
    if (a == b)
        return a;
    double low = a < b ? a : b;
    double span = std::fabs(static_cast<double>(b) - static_cast<double>(a));
    return static_cast<float>(low + span * of_math_detail::unitRandom());
}
