#pragma once

#include <FreeImage.h>

// The library exports these for its plugins without declaring them in its
// public header: a bitmap with or without pixel storage (plugins answer
// header-only loads with the first form).
extern "C" {
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp, unsigned red_mask,
                                                unsigned green_mask, unsigned blue_mask);
}

// Answers shared by our read-only plugins: they name 32-bit plain bitmaps as
// their only export depth and type, and load headers without pixels.
BOOL DLL_CALLCONV pluginExportDepth32(int depth);
BOOL DLL_CALLCONV pluginExportTypeBitmap(FREE_IMAGE_TYPE type);
BOOL DLL_CALLCONV pluginLoadsWithoutPixels();
