#pragma once

#include <FreeImage.h>

#include <cstdint>

// FreeImage plugin for WebP pictures, decoded with libwebp to a 32-bit bitmap
// whose pixels are R, G, B, A bytes (red in the lowest byte), flagged
// transparent.

// Streams longer than this are refused before anything is allocated.
constexpr uint64_t kWebpMaxStreamBytes = 64u * 1024u * 1024u;
// Pictures wider or taller than this are refused before they are decoded.
constexpr int kWebpMaxSide = 8192;

void DLL_CALLCONV InitWEBP(Plugin* plugin, int formatId);
BOOL DLL_CALLCONV validateWEBP(FreeImageIO* io, fi_handle handle);
FIBITMAP* DLL_CALLCONV loadWEBP(FreeImageIO* io, fi_handle handle, int page, int flags, void* data);
