/*
 * Points file descriptor 2 at a temporary file and puts the saved descriptor back in finish(),
 * which hands out the text and is also run by the destructor.
 */
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

#include "support/TempDir.h"

// Redirects standard error (the platform log) into a file while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        path_ = dir_.file("stderr.txt");
        FILE* file = std::fopen(path_.c_str(), "w");
        if (!file)
            return;
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string finish()
    {
        // After the first call saved_ is -1, so a later call or the destructor leaves the
        // descriptors alone and returns the same text.
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            text_ = TempDir::read(path_);
        }
        return text_;
    }

private:
    TempDir dir_;
    std::string path_;
    std::string text_;
    int saved_ = -1;
};
