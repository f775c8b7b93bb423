#pragma once

#include <string>

// The platform log: one line per message on standard error, separate from the
// application log (ofLog), which goes to standard output.
class HostLog {
public:
    // printf-style; the format is always program text, data goes in the arguments.
    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void line(const std::string& message);
};
