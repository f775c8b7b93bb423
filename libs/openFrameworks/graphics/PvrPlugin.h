#pragma once

#include <FreeImage.h>

#include <cstdint>

// FreeImage plugin for the legacy (version 2) PVR container of PVRTC textures.
//
// The compressed payload travels in a plain 8-bit bitmap whose storage is
// exactly the payload bytes: one scan line of 8 × (blocks across) bytes per row
// of blocks, scan line 0 first. The texture's width, height, bits-per-pixel
// field and pixel format word are attached as custom metadata (`readPvrInfo`).

// The largest width or height the reader takes; both must be powers of two.
constexpr uint32_t kPvrMaxSide = 4096;
// The pixel format of 4-bit PVRTC data (low byte of the format word).
constexpr uint32_t kPvrFormatPvrtc4 = 25;

struct PvrInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0; // as the header says
    uint32_t formatWord = 0;
};

void DLL_CALLCONV InitPVR(Plugin* plugin, int formatId);
BOOL DLL_CALLCONV validatePVR(FreeImageIO* io, fi_handle handle);
FIBITMAP* DLL_CALLCONV loadPVR(FreeImageIO* io, fi_handle handle, int page, int flags, void* data);

// Bytes of the top level of a texture of that size: 8-byte blocks of 4 × 4
// pixels (four bits a pixel) or 8 × 4 pixels (two bits), at least 2 × 2 blocks.
uint64_t pvrPayloadSize(uint32_t width, uint32_t height, bool fourBit);
// The header facts of a bitmap loadPVR made; false for any other bitmap.
bool readPvrInfo(FIBITMAP* bitmap, PvrInfo& info);
