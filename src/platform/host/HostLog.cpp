/*
 * Formats a message into a string and sends it with its newline to standard error; a text that
 * fits the stack buffer and a longer one both end in line.
 */
#include "platform/host/HostLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

void HostLog::write(const char* format, ...)
{
    char small[512];
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass over a long message needs a copy of its
    // own.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(copy);
        line(std::string(small, static_cast<size_t>(length)));
        return;
    }
    // vsnprintf also writes a terminating NUL: 600 characters need 601 bytes, and the resize below
    // drops the extra one.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
    line(text);
}

void HostLog::line(const std::string& message)
{
    // One write(2) per line, so lines of different threads never interleave.
    std::string text = message;
    text += '\n';
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t done = ::write(STDERR_FILENO, data, left);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += done;
        left -= static_cast<size_t>(done);
    }
}
