#pragma once

#include <string>
#include <utility>
#include <vector>

// The process's environment, with variables set for libraries started later
// in the run (and the processes they start), while the game's own programs
// (the desktop's tools) keep starting with the environment the game had.
class HostEnvironment {
public:
    using Variables = std::vector<std::pair<std::string, std::string>>;

    // Sets the variables (names without "=") for the whole process from now
    // on. The environment is replaced as a whole, never edited in place, so
    // that another thread reading it meanwhile reads the old one or the new
    // one; this class frees neither. Main thread.
    static void setForLibraries(const Variables& variables);
    // The environment the game's own programs start with: the process's as it
    // was before the first `setForLibraries`, kept in an array of its own that
    // nothing frees or edits, so that what anyone sets or unsets afterwards
    // (the libraries may) leaves it as it was. Its texts are the process's
    // first ones and those setenv made, which the C library never frees (the
    // game hands it none of its own through putenv). Any thread.
    static char* const* forPrograms();
    // The value of a variable in that environment, or null.
    static const char* gameValue(const char* name);
};
