#pragma once

#include <string>

#include <fmt/printf.h>

// Reports a format that did not fit its arguments (one warning line).
void reportBadFormat(const std::string& format, const char* reason);

// printf-style formatting of texts that come from data (translations, layouts).
// A format that does not fit its arguments gives the format text back unchanged
// and logs one warning; it never crashes or reads a wrong argument.
template <typename... Args>
std::string formatText(const std::string& format, const Args&... args)
{
    try {
        return fmt::sprintf(format, args...);
    } catch (const std::exception& error) {
        reportBadFormat(format, error.what());
        return format;
    }
}
