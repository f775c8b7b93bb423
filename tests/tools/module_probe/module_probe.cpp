// A module of the tests' own: opened by the module tests as the program opens
// its movie and web modules.
extern "C" __attribute__((visibility("default"))) int zembleModuleProbe()
{
    return 42;
}
