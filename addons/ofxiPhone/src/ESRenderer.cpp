/*
 * Reads the drawable size for both renderers and accepts it only when width and height are above
 * 0.
 */
#include "ESRenderer.h"

#include "platform/host/HostLog.h"
#include "platform/host/HostWindow.h"

bool ESRenderer::readBackingSize(HostWindow& layer, int& width, int& height)
{
    layer.drawableSize(width, height);
    if (width > 0 && height > 0)
        return true;
    HostLog::write("Failed to make complete framebuffer object %x %ix%i", 0u, width, height);
    return false;
}
