#pragma once

#include "platform/host/HostWindow.h"

#include <memory>
#include <string>

// A hidden window with an OpenGL ES 1.1 context current on the calling thread,
// under SDL's offscreen driver unless SDL_VIDEODRIVER names another. The
// projection maps window pixels with the origin at the top left, like the shell.
class GLTestContext {
public:
    GLTestContext(int width = 64, int height = 64);
    ~GLTestContext();

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    HostWindow& window() { return *window_; }
    // Clears to transparent black and sets the pixel projection.
    void beginFrame();
    // The RGBA pixel at (x, y) counted from the top left.
    void pixel(int x, int y, unsigned char rgba[4]) const;

private:
    std::unique_ptr<HostWindow> window_;
    SDL_GLContext context_ = nullptr;
    int width_;
    int height_;
    bool ok_ = false;
    std::string error_;
};
