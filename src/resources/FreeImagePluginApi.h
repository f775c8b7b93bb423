#pragma once

#include <FreeImage.h>

// The library exports these for its plugins without declaring them in its
// public header: a bitmap with or without pixel storage (plugins answer
// header-only loads with the first form).
extern "C" {
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp, unsigned red_mask,
                                                unsigned green_mask, unsigned blue_mask);
}
