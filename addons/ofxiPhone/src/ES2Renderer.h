#pragma once

#include "ESRenderer.h"

#include <memory>
#include <string>

// The OpenGL ES 2.0 renderer, tried first. It needs the bundle's "Shader.vsh"
// and "Shader.fsh"; without them it gives way to the 1.1 renderer. Its 2.0
// functions come through SDL_GL_GetProcAddress, so only the 1.1 library links.
class ES2Renderer : public ESRenderer {
public:
    // Null (after "OpenGL ES2 failed") without a 2.0 context or working shaders.
    static std::unique_ptr<ES2Renderer> create(HostWindow& window, const std::string& resourceFolder);
    ~ES2Renderer() override;

    void startRender() override;
    void finishRender() override;
    void finishUnshown() override;
    bool resizeFromLayer(HostWindow& layer) override;
    SDL_GLContext context() const override { return context_; }
    int getBackingWidth() const override { return backingWidth_; }
    int getBackingHeight() const override { return backingHeight_; }

    bool createFrameBuffer();
    void destroyFrameBuffer();
    bool loadShaders();
    bool compileShader(unsigned& shader, unsigned type, const std::string& file);
    bool linkProgram(unsigned program);

private:
    ES2Renderer(HostWindow& window, const std::string& resourceFolder)
        : window_(window), resourceFolder_(resourceFolder) {}
    bool loadFunctions();

    HostWindow& window_;
    std::string resourceFolder_;
    SDL_GLContext context_ = nullptr;
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    unsigned defaultFramebuffer_ = 0;
    unsigned colorRenderbuffer_ = 0;
    unsigned program_ = 0;
    // The 2.0 functions the renderer calls.
    struct Functions {
        unsigned (*createProgram)() = nullptr;
        void (*deleteProgram)(unsigned) = nullptr;
        unsigned (*createShader)(unsigned) = nullptr;
        void (*deleteShader)(unsigned) = nullptr;
        void (*shaderSource)(unsigned, int, const char* const*, const int*) = nullptr;
        void (*compileShader)(unsigned) = nullptr;
        void (*getShaderiv)(unsigned, unsigned, int*) = nullptr;
        void (*attachShader)(unsigned, unsigned) = nullptr;
        void (*bindAttribLocation)(unsigned, unsigned, const char*) = nullptr;
        void (*linkProgram)(unsigned) = nullptr;
        void (*getProgramiv)(unsigned, unsigned, int*) = nullptr;
        void (*useProgram)(unsigned) = nullptr;
        void (*bindFramebuffer)(unsigned, unsigned) = nullptr;
    };
    std::unique_ptr<Functions> gl_;
};
