#pragma once

#include "ESRenderer.h"

#include <memory>

// The OpenGL ES 1.1 renderer the fixed-function drawing layer needs. Its frame
// buffer is the window's default one; presenting swaps the window.
class ES1Renderer : public ESRenderer {
public:
    // Null (after "OpenGL ES1 failed") when no 1.1 context can be made current.
    static std::unique_ptr<ES1Renderer> create(HostWindow& window);
    ~ES1Renderer() override;

    void startRender() override;
    void finishRender() override;
    void finishUnshown() override;
    bool resizeFromLayer(HostWindow& layer) override;
    SDL_GLContext context() const override { return context_; }
    int getBackingWidth() const override { return backingWidth_; }
    int getBackingHeight() const override { return backingHeight_; }

    bool createFrameBuffer(HostWindow& layer);
    void destroyFrameBuffer();

private:
    explicit ES1Renderer(HostWindow& window) : window_(window) {}

    HostWindow& window_;
    SDL_GLContext context_ = nullptr;
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    unsigned defaultFramebuffer_ = 0;
    unsigned colorRenderbuffer_ = 0;
};
