// zemble-orin: the desktop program. For now it accepts its options and exits.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kValueOptions[] = {"--bundle", "--documents", "--frames", "--fixed-step", "--size",
                                     "--profile", "--script", "--trace", "--screenshot"};
const char* const kFlagOptions[] = {"--headless"};

bool isOneOf(const char* arg, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(arg, list[i]) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (isOneOf(arg, kFlagOptions, std::size(kFlagOptions)))
            continue;
        if (isOneOf(arg, kValueOptions, std::size(kValueOptions))) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zemble-orin: option %s needs a value\n", arg);
                return 2;
            }
            ++i;
            continue;
        }
        std::fprintf(stderr, "zemble-orin: unknown option %s\n", arg);
        return 2;
    }
    return 0;
}
