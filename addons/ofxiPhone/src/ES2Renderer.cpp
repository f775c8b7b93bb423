/*
 * Sets up an OpenGL ES 2.0 context with one linked shader program and selects both at the start of
 * each frame. Creation runs in a fixed order, context, function pointers, shaders, because each
 * step uses the one before it. Drawing goes to the window's default frame buffer, so the frame
 * buffer methods only set names to 0 and a resize comes down to reading the drawable size again.
 */
#include "ES2Renderer.h"

#include "platform/host/HostWindow.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"

namespace {

// The few OpenGL ES 2.0 enumerations the renderer uses.
const unsigned kEs2VertexShader = 0x8B31;
const unsigned kEs2FragmentShader = 0x8B30;
const unsigned kEs2CompileStatus = 0x8B81;
const unsigned kEs2LinkStatus = 0x8B82;
const unsigned kEs2Framebuffer = 0x8D40;

} // namespace


// F is deduced from the slot, so each address is cast to the signature declared for it in
// Functions.
template <typename F>
static bool es2RendererLoad(F& slot, const char* name)
{
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return slot != nullptr;
}

std::unique_ptr<ES2Renderer> ES2Renderer::create(HostWindow& window, const std::string& resourceFolder)
{
    std::unique_ptr<ES2Renderer> renderer(new ES2Renderer(window, resourceFolder));
    renderer->context_ = window.createContext(2, 0);
    HostLog::write("Creating OpenGL ES2 Renderer");
    // The order of the tests matters: loadShaders calls through the pointers that loadFunctions
    // fills. On failure the local unique_ptr destroys the renderer, whose destructor gives back a
    // context already made.
    if (renderer->context_ == nullptr || !renderer->loadFunctions() || !renderer->loadShaders()) {
        HostLog::write("OpenGL ES2 failed");
        return nullptr;
    }
    window.setMainContext(renderer->context_);
    renderer->createFrameBuffer();
    return renderer;
}

ES2Renderer::~ES2Renderer()
{
    destroyFrameBuffer();
    if (context_ != nullptr) {
        // GL deletes objects in the current context, so the program is deleted only while this
        // context is current. A program_ other than 0 also means that every function was loaded.
        if (program_ != 0 && gl_ && SDL_GL_GetCurrentContext() == context_)
            gl_->deleteProgram(program_);
        window_.destroyContext(context_);
    }
}

bool ES2Renderer::loadFunctions()
{
    gl_ = std::make_unique<Functions>();
    Functions& f = *gl_;
    // The chain stops at the first function not found and leaves the later slots null, so after a
    // false answer nothing may be called through gl_.
    return es2RendererLoad(f.createProgram, "glCreateProgram") && es2RendererLoad(f.deleteProgram, "glDeleteProgram") &&
           es2RendererLoad(f.createShader, "glCreateShader") && es2RendererLoad(f.deleteShader, "glDeleteShader") &&
           es2RendererLoad(f.shaderSource, "glShaderSource") && es2RendererLoad(f.compileShader, "glCompileShader") &&
           es2RendererLoad(f.getShaderiv, "glGetShaderiv") && es2RendererLoad(f.attachShader, "glAttachShader") &&
           es2RendererLoad(f.bindAttribLocation, "glBindAttribLocation") &&
           es2RendererLoad(f.linkProgram, "glLinkProgram") && es2RendererLoad(f.getProgramiv, "glGetProgramiv") &&
           es2RendererLoad(f.useProgram, "glUseProgram") && es2RendererLoad(f.bindFramebuffer, "glBindFramebuffer");
}

// Each failure path deletes the objects made so far and puts program_ back to 0, which keeps the
// destructor from deleting the program a second time.
bool ES2Renderer::loadShaders()
{
    program_ = gl_->createProgram();
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    if (!compileShader(vertexShader, kEs2VertexShader, resourceFolder_ + "/Shader.vsh")) {
        HostLog::write("Failed to compile vertex shader");
        gl_->deleteProgram(program_);
        program_ = 0;
        return false;
    }
    if (!compileShader(fragmentShader, kEs2FragmentShader, resourceFolder_ + "/Shader.fsh")) {
        HostLog::write("Failed to compile fragment shader");
        gl_->deleteShader(vertexShader);
        gl_->deleteProgram(program_);
        program_ = 0;
        return false;
    }
    gl_->attachShader(program_, vertexShader);
    gl_->attachShader(program_, fragmentShader);
    // Locations take effect at the next link, so they must be bound before linkProgram: position
    // is attribute 0 and color attribute 1.
    gl_->bindAttribLocation(program_, 0, "position");
    gl_->bindAttribLocation(program_, 1, "color");
    if (!linkProgram(program_)) {
        HostLog::write("Failed to link program: %u", program_);
        gl_->deleteShader(vertexShader);
        gl_->deleteShader(fragmentShader);
        gl_->deleteProgram(program_);
        program_ = 0;
        return false;
    }
    // GL only marks an attached shader for deletion and keeps it until the program goes, so the
    // linked program stays usable.
    gl_->deleteShader(vertexShader);
    gl_->deleteShader(fragmentShader);
    return true;
}

// The callers pass in a shader of 0. An unreadable file leaves it so and a failed compile resets
// it, so after a false answer they have no shader of this call to delete.
bool ES2Renderer::compileShader(unsigned& shader, unsigned type, const std::string& file)
{
    std::string source;
    if (!HostFiles::readAll(file, source)) {
        HostLog::write("Failed to load vertex shader");
        return false;
    }
    shader = gl_->createShader(type);
    const char* text = source.c_str();
    // A null length array makes GL read up to the terminating zero, which c_str() supplies.
    gl_->shaderSource(shader, 1, &text, nullptr);
    gl_->compileShader(shader);
    int status = 0;
    gl_->getShaderiv(shader, kEs2CompileStatus, &status);
    if (status == 0) {
        gl_->deleteShader(shader);
        shader = 0;
        return false;
    }
    return true;
}

bool ES2Renderer::linkProgram(unsigned program)
{
    gl_->linkProgram(program);
    int status = 0;
    gl_->getProgramiv(program, kEs2LinkStatus, &status);
    return status != 0;
}

bool ES2Renderer::createFrameBuffer()
{
    // The window's default frame buffer holds the colour buffer.
    defaultFramebuffer_ = 0;
    colorRenderbuffer_ = 0;
    return true;
}

void ES2Renderer::destroyFrameBuffer()
{
    defaultFramebuffer_ = 0;
    colorRenderbuffer_ = 0;
}

bool ES2Renderer::resizeFromLayer(HostWindow& layer)
{
    destroyFrameBuffer();
    createFrameBuffer();
    return readBackingSize(layer, backingWidth_, backingHeight_);
}

void ES2Renderer::startRender()
{
    // The calls below act on the current context, so this one has to be made current first.
    window_.makeCurrent(context_);
    gl_->bindFramebuffer(kEs2Framebuffer, defaultFramebuffer_);
    gl_->useProgram(program_);
}

void ES2Renderer::finishRender()
{
    window_.swap();
}

void ES2Renderer::finishUnshown()
{
    window_.finish();
}
