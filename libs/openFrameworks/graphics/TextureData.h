#pragma once

// The state record of a texture, read by the vertex buffer, the particle
// drawing and the skeleton widget.
struct TextureData {
    bool bAllocated = false;
    int glType = 0;         // GL format of the uploaded data
    int glTypeInternal = 0; // internal format
    int textureTarget = 0x0DE1; // GL_TEXTURE_2D
    int pixelType = 0x1401;     // GL_UNSIGNED_BYTE
    float tex_t = 0.0f;     // fraction of the texture width the data covers
    float tex_u = 0.0f;     // fraction of the texture height the data covers
    float tex_w = 0.0f;     // allocated texture size
    float tex_h = 0.0f;
    float width = 0.0f;     // data size
    float height = 0.0f;
    bool bFlipTexture = false;
    unsigned textureName = 0; // 0 = none
    int compression = 0;      // 0 none, 3 PVRTC 4 bits a pixel
    int compressedSize = 0;   // bytes
};

// Texture compression modes.
constexpr int OF_COMPRESS_NONE = 0;
constexpr int OF_COMPRESS_PVRTC4 = 3;
