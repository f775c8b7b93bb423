/*
 * Opens a hidden window with an OpenGL ES 1.1 context and reads back what was drawn in it.
 * Construction stops at the first step that fails, leaving its message in error_ and ok_ false.
 */
#include "support/GLTestContext.h"

#include "graphics/ofGraphics.h"

#include <GLES/gl.h>

#include <cstdlib>

GLTestContext::GLTestContext(int width, int height) : window_(new HostWindow()), width_(width), height_(height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!HostWindow::initVideo(error_) || !window_->open(width, height, false, error_))
        return;
    context_ = window_->createContext(1, 1);
    if (context_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    window_->setMainContext(context_);
    context_ = nullptr; // the window owns it now
    ok_ = true;
}

GLTestContext::~GLTestContext()
{
    window_.reset();
}

void GLTestContext::beginFrame()
{
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ofSetupScreen(width_, height_);
}

void GLTestContext::pixel(int x, int y, unsigned char rgba[4]) const
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so y is flipped: with a height of 64, y = 0 reads row 63.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

