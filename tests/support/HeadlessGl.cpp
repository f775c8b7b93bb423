/*
 * Creates an OpenGL ES 1.1 context on a hidden SDL window, prepares it for drawing in pixels and
 * copies the result back as bytes or a PNG. The constructor leaves early with error_ set when a
 * step fails, and the destructor releases only the handles that were obtained. GL stores rows
 * bottom first while callers count from the top, so both ways of reading pixels flip y.
 */
#include "support/HeadlessGl.h"

#include "graphics/ofFreeImage.h"

#include <EGL/egl.h>
#include <FreeImage.h>
#include <GLES/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace headless_gl_detail {

// Mesa unloads its driver when EGL is terminated, and the leak checker then no
// longer sees the memory the driver's own globals still point to. Keeping the
// loaded driver mapped for the rest of the process avoids those false reports.
int pinDriver(dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD makes dlopen find only a library that is already loaded, so this adds the
    // no-delete flag to the driver and loads nothing new.
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next loaded object.
    return 0;
}

} // namespace headless_gl_detail

HeadlessGl::HeadlessGl(int width, int height) : width_(width), height_(height)
{
    // Both variables must be set before SDL and the driver start and read them; the final 0 keeps
    // a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // SDL applies these attributes when the window and context are created, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("headless", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    context_ = context;
    // The driver is loaded once a context exists, so it can be found and pinned only from here on.
    dl_iterate_phdr(headless_gl_detail::pinDriver, nullptr);
    makeCurrent();
    // EGL reports a display only while a context is current, so it is kept now for the destructor,
    // which needs it after the context is gone.
    display_ = eglGetCurrentDisplay();
    clear(0.0f, 0.0f, 0.0f, 0.0f);
}

HeadlessGl::~HeadlessGl()
{
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    if (display_ != nullptr)
        eglTerminate(static_cast<EGLDisplay>(display_));
}

void HeadlessGl::makeCurrent()
{
    if (context_ != nullptr)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void HeadlessGl::clear(float r, float g, float b, float a)
{
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing the height as bottom and 0 as top makes y grow downwards, one unit per pixel.
    glOrthof(0.0f, static_cast<float>(width_), static_cast<float>(height_), 0.0f, -1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

std::vector<uint8_t> HeadlessGl::frame() const
{
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // Row y of the result comes from GL row height - 1 - y: with a height of 256, the top row is
    // GL row 255.
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>(row * (height_ - 1 - y)), row,
                    topDown.begin() + static_cast<long>(row * y));
    return topDown;
}

std::array<uint8_t, 4> HeadlessGl::pixel(int x, int y) const
{
    std::array<uint8_t, 4> value{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, value.data());
    return value;
}

bool HeadlessGl::savePng(const std::string& path) const
{
    ofFreeImage::initialise();
    std::vector<uint8_t> pixels = frame();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]); // FreeImage keeps B, G, R, A here
    // TRUE says that the first row is the top one, as frame() delivers it.
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(pixels.data(), width_, height_, width_ * 4, 32, FI_RGBA_RED_MASK,
                                                    FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (bitmap == nullptr)
        return false;
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != FALSE;
    FreeImage_Unload(bitmap);
    return saved;
}
