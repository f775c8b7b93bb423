#include "ES1Renderer.h"

#include "platform/host/HostWindow.h"

#include "platform/host/HostLog.h"

std::unique_ptr<ES1Renderer> ES1Renderer::create(HostWindow& window)
{
    std::unique_ptr<ES1Renderer> renderer(new ES1Renderer(window));
    renderer->context_ = window.createContext(1, 1);
    HostLog::write("Creating OpenGL ES1 Renderer");
    if (renderer->context_ == nullptr) {
        HostLog::write("OpenGL ES1 failed");
        return nullptr;
    }
    window.setMainContext(renderer->context_);
    // The default frame buffer of the window is bound from now on.
    return renderer;
}

ES1Renderer::~ES1Renderer()
{
    destroyFrameBuffer();
    if (context_ != nullptr)
        window_.destroyContext(context_);
}

void ES1Renderer::startRender() {}

void ES1Renderer::finishRender()
{
    window_.swap();
}

void ES1Renderer::finishUnshown()
{
    window_.finish();
}

bool ES1Renderer::resizeFromLayer(HostWindow& layer)
{
    destroyFrameBuffer();
    return createFrameBuffer(layer);
}

bool ES1Renderer::createFrameBuffer(HostWindow& layer)
{
    // The storage comes from the window: its drawable is the colour buffer.
    return readBackingSize(layer, backingWidth_, backingHeight_);
}

void ES1Renderer::destroyFrameBuffer()
{
    defaultFramebuffer_ = 0;
    colorRenderbuffer_ = 0;
}
