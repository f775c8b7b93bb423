// Leaks one allocation on purpose. Built with the test tree's flags and run
// with its sanitizer options, it must be reported: the options keep leak
// detection on.
#include <cstdlib>
#include <cstring>

namespace {

void* volatile kept = nullptr;

} // namespace

int main()
{
    kept = std::malloc(64);
    std::memset(kept, 1, 64);
    kept = nullptr;
    return 0;
}
