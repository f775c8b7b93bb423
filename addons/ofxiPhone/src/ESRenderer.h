#pragma once

#include <SDL2/SDL.h>

class HostWindow;

// What the GL view asks of a renderer: a current context, the frame start and
// presentation, and the frame buffer rebuilt from the window ("the layer").
class ESRenderer {
public:
    virtual ~ESRenderer() = default;
    virtual void startRender() = 0;
    // Presents the frame.
    virtual void finishRender() = 0;
    // Ends a frame nobody is shown (drawn into a single pixel): the driver
    // still finishes it, or it would keep every such frame's commands.
    virtual void finishUnshown() = 0;
    virtual bool resizeFromLayer(HostWindow& layer) = 0;
    virtual SDL_GLContext context() const = 0;
    virtual int getBackingWidth() const = 0;
    virtual int getBackingHeight() const = 0;

protected:
    // Reads the window's drawable size, which holds the colour buffer; false
    // (logged) when it is empty.
    static bool readBackingSize(HostWindow& layer, int& width, int& height);
};
