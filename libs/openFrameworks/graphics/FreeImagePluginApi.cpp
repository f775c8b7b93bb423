/*
 * Each callback is a stateless comparison or constant, declared with FreeImage's own calling
 * convention.
 */
#include "graphics/FreeImagePluginApi.h"

BOOL DLL_CALLCONV pluginExportDepth32(int depth)
{
    return depth == 32 ? TRUE : FALSE;
}

BOOL DLL_CALLCONV pluginExportTypeBitmap(FREE_IMAGE_TYPE type)
{
    return type == FIT_BITMAP ? TRUE : FALSE;
}

BOOL DLL_CALLCONV pluginLoadsWithoutPixels()
{
    return TRUE;
}
