/*
 * Swaps descriptor 1 for a temporary file and later swaps it back, so output that bypasses stdio
 * is caught as well.
 */
#include "support/StdoutCapture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    // Text buffered earlier must still reach the real output.
    std::fflush(stdout);
    std::string pattern = (std::filesystem::temp_directory_path() / "zemble-stdout-XXXXXX").string();
    fileFd_ = mkstemp(pattern.data());
    if (fileFd_ < 0)
        return;
    // The nameless file lives until its descriptor closes.
    unlink(pattern.c_str());
    savedFd_ = dup(STDOUT_FILENO);
    dup2(fileFd_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    finish();
}

std::string StdoutCapture::finish()
{
    if (finished_)
        return text_;
    finished_ = true;
    if (fileFd_ < 0)
        return text_;
    // Flushed while descriptor 1 still leads to the file.
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    // Writing left the shared offset at the end.
    lseek(fileFd_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fileFd_, buffer, sizeof buffer)) > 0)
        text_.append(buffer, static_cast<size_t>(n));
    close(fileFd_);
    return text_;
}
