#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An OpenGL ES 1.1 context on a hidden offscreen SDL window (SDL_VIDEODRIVER
// offscreen, Mesa's llvmpipe kept single-threaded), current on the thread that
// made it, with a pixel projection: (0, 0) is the top-left corner of the frame.
// A stand-in for the host window in drawing tests.
class HeadlessGl {
public:
    explicit HeadlessGl(int width = 256, int height = 256);
    // Releases the context and the window, ends SDL and terminates EGL.
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Makes the context current on the calling thread.
    void makeCurrent();
    // Clears the frame to a colour (components 0..1) and resets the matrices.
    void clear(float r, float g, float b, float a);
    // The frame as R, G, B, A bytes, top row first.
    std::vector<uint8_t> frame() const;
    // One pixel of the frame, (0, 0) at the top left.
    std::array<uint8_t, 4> pixel(int x, int y) const;
    // Writes the frame as a PNG file for inspection; false when it could not.
    bool savePng(const std::string& path) const;

private:
    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    void* display_ = nullptr; // EGLDisplay
    int width_;
    int height_;
    std::string error_;
};
