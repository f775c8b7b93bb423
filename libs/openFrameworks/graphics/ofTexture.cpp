/*
 * Wraps one GL texture name together with the sizes needed to draw it, and holds the process-wide
 * texture settings. The order is: set the compression mode, allocate, give the byte count for
 * compressed data, load the data, draw. Storage can be larger than the picture, so tex_w and tex_h
 * hold the storage size, width and height the data size, and tex_t and tex_u the fraction of the
 * storage in use; the draw functions turn pixels into texture coordinates with them. Both draw
 * forms end in drawQuad, which also applies the anchor.
 */
#include "graphics/ofTexture.h"

#include "graphics/ofGraphics.h"
#include "utils/ofUtils.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL2/SDL.h>

#include <atomic>

namespace of_texture_detail {

// Atomic because a loading thread may read these while another thread sets them. A change affects
// later calls only; existing textures keep their storage size.
std::atomic<bool> usePowerOfTwo{false};
std::atomic<bool> pvrtcSupported{false};
std::atomic<bool> edgeHack{true};

int nextPowerOfTwo(int value)
{
    // 300 gives 512, 256 stays 256, and zero or less gives 1. The cap at 1 << 30 keeps the shift
    // from overflowing an int.
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// Whether this thread has a current GL context: an EGL context (made through
// SDL or directly, as the image loader thread's), or one SDL made otherwise.
// SDL is asked only when its video is up: asking before records an error text
// in a per-thread buffer that is never freed.
bool contextIsCurrent()
{
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        return true;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

} // namespace of_texture_detail

void ofSetUsePowerOfTwoTextures(bool usePowerOfTwo)
{
    of_texture_detail::usePowerOfTwo = usePowerOfTwo;
}

bool ofGetUsePowerOfTwoTextures()
{
    return of_texture_detail::usePowerOfTwo;
}

void ofSetPvrtcTextureSupport(bool supported)
{
    // Read while a PVR picture is decoded, so it has to be set before the first such load;
    // pictures decoded earlier keep the form they got.
    of_texture_detail::pvrtcSupported = supported;
}

bool ofGetPvrtcTextureSupport()
{
    return of_texture_detail::pvrtcSupported;
}

void ofDisableTextureEdgeHack()
{
    of_texture_detail::edgeHack = false;
}

ofTexture::~ofTexture()
{
    clear();
}

int ofTexture::allocate(int width, int height, int internalGlDataType)
{
    namespace d = of_texture_detail;
    int textureWidth = width;
    int textureHeight = height;
    // With the flag set, a 300 x 200 picture gets 512 x 256 storage, and only part of it is
    // filled.
    if (d::usePowerOfTwo) {
        textureWidth = d::nextPowerOfTwo(width);
        textureHeight = d::nextPowerOfTwo(height);
    }
    texData.tex_w = static_cast<float>(textureWidth);
    texData.tex_h = static_cast<float>(textureHeight);
    texData.tex_t = 1.0f;
    texData.tex_u = 1.0f;
    texData.glTypeInternal = internalGlDataType;
    texData.glType = GL_LUMINANCE;

    // Allocating again replaces the old texture, so its name is deleted before a new one is
    // stored.
    clear();
    if (!d::contextIsCurrent())
        return OF_TEXTURE_NO_CONTEXT;
    GLuint name = 0;
    glGenTextures(1, &name);
    const GLenum generateError = glGetError();
    if (generateError == GL_INVALID_OPERATION || name == 0) {
        if (name != 0)
            glDeleteTextures(1, &name);
        return OF_TEXTURE_NO_CONTEXT;
    }
    // Stored before the remaining GL calls so that clear() can delete the name if memory runs out.
    texData.textureName = name;

    glEnable(texData.textureTarget);
    glBindTexture(texData.textureTarget, name);
    // Compressed storage is made when the data arrive: PVRTC levels are uploaded whole.
    if (texData.compression == OF_COMPRESS_NONE)
        glTexImage2D(texData.textureTarget, 0, internalGlDataType, textureWidth, textureHeight, 0,
                     static_cast<GLenum>(internalGlDataType), GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. Only level 0 is ever supplied, so without a
    // plain filter the texture would be incomplete and not be sampled.
    glTexParameterf(texData.textureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(texData.textureTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering from mixing in texels of the opposite edge.
    glTexParameterf(texData.textureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(texData.textureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture is multiplied by the current colour, which is how tint and alpha reach it. This
    // is state of the texture unit, not of the texture itself.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(texData.textureTarget);

    // An out-of-memory report from the name generation counts too.
    bool outOfMemory = generateError == GL_OUT_OF_MEMORY;
    // Each glGetError call returns one recorded error, so it is read until none is left. The limit
    // of 64 ends the loop if GL keeps reporting errors. Errors other than out of memory are
    // dropped.
    for (int i = 0; i < 64; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (error == GL_OUT_OF_MEMORY)
            outOfMemory = true;
    }

    texData.width = static_cast<float>(width);
    texData.height = static_cast<float>(height);
    texData.bFlipTexture = false;
    if (outOfMemory) {
        clear();
        return OF_TEXTURE_OUT_OF_MEMORY;
    }
    texData.bAllocated = true;
    return OF_TEXTURE_OK;
}

void ofTexture::loadData(const unsigned char* data, int width, int height, int glDataType, bool compressed)
{
    if (static_cast<float>(width) > texData.tex_w || static_cast<float>(height) > texData.tex_h) {
        ofLog(OF_LOG_ERROR, "image data too big for allocated texture. not uploading...");
        return;
    }
    if (!texData.bAllocated || data == nullptr)
        return;
    texData.width = static_cast<float>(width);
    texData.height = static_cast<float>(height);
    texData.glType = glDataType;
    // Only switches compression on; for uncompressed data the mode chosen with setCompression
    // stays in force.
    if (compressed)
        texData.compression = OF_COMPRESS_PVRTC4;
    // For 300 x 200 data in 512 x 256 storage this gives 0.5859 and 0.78125, the coordinates of
    // the data's right and lower edges.
    texData.tex_t = texData.width / texData.tex_w;
    texData.tex_u = texData.height / texData.tex_h;

    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    // The image rows are packed, while GL's default expects each to start at a multiple of 4
    // bytes. A 5-pixel RGB row has 15 bytes, so with alignment 4 each following row would be read
    // one byte further off. The earlier value is restored at the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(texData.textureTarget);
    glBindTexture(texData.textureTarget, texData.textureName);
    if (texData.compression == OF_COMPRESS_PVRTC4)
        glCompressedTexImage2D(texData.textureTarget, 0, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG,
                               static_cast<GLsizei>(texData.tex_w), static_cast<GLsizei>(texData.tex_h), 0,
                               texData.compressedSize, data);
    else
        glTexSubImage2D(texData.textureTarget, 0, 0, 0, width, height, static_cast<GLenum>(texData.glType),
                        GL_UNSIGNED_BYTE, data);
    glDisable(texData.textureTarget);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
}

void ofTexture::draw(float x, float y)
{
    draw(x, y, texData.width, texData.height);
}

void ofTexture::draw(float x, float y, float width, float height)
{
    float insetX = 0.0f;
    float insetY = 0.0f;
    if (of_texture_detail::edgeHack && texData.tex_w > 0.0f && texData.tex_h > 0.0f) {
        // One texel is cut from each side of the sampled area while the quad keeps its size. For
        // 300 pixels in 512 the coordinates run from 1/512 to 299/512, so filtering does not reach
        // the unfilled storage beyond the data.
        insetX = 1.0f / texData.tex_w;
        insetY = 1.0f / texData.tex_h;
    }
    drawQuad(x, y, 0.0f, width, height, insetX, insetY, texData.tex_t - insetX, texData.tex_u - insetY);
}

void ofTexture::drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw,
                               float sh)
{
    // The enable and bind calls in drawQuad act on the active texture unit, so unit 0 is selected
    // first.
    glActiveTexture(GL_TEXTURE0);
    float tx0 = sx;
    float ty0 = sy;
    float tx1 = sx + sw;
    float ty1 = sy + sh;
    if (texData.bAllocated) {
        // Dividing by the data size and multiplying by the used fraction gives storage
        // coordinates: sx 150 of 300 in 512 is 0.5 x 0.5859 = 0.293, the same as 150/512. No texel
        // is cut off here, unlike in draw().
        tx0 = sx / texData.width * texData.tex_t;
        ty0 = sy / texData.height * texData.tex_u;
        tx1 = (sx + sw) / texData.width * texData.tex_t;
        ty1 = (sy + sh) / texData.height * texData.tex_u;
    }
    drawQuad(x, y, z, width, height, tx0, ty0, tx1, ty1);
}

void ofTexture::drawQuad(float x, float y, float z, float width, float height, float tx0, float ty0, float tx1,
                         float ty1)
{
    glEnable(texData.textureTarget);
    glBindTexture(texData.textureTarget, texData.textureName);

    // The rectangle mode is always the corner mode: the position is the
    // top-left corner, less the anchor.
    float anchorX = anchor.x;
    float anchorY = anchor.y;
    // A percent anchor is a fraction of the drawn size, not of the data: 0.5 with a width of 100
    // puts the corners at -50 and 50, centring the quad on x.
    if (bAnchorIsPct) {
        anchorX = anchor.x * width;
        anchorY = anchor.y * height;
    }
    const float px0 = -anchorX;
    const float py0 = -anchorY;
    const float px1 = width - anchorX;
    const float py1 = height - anchorY;

    // Both arrays list the corners in the same order around the quad, as the triangle fan needs.
    // They may live on the stack because glDrawArrays reads them before it returns.
    const GLfloat texCoords[] = {tx0, ty0, tx1, ty0, tx1, ty1, tx0, ty1};
    const GLfloat corners[] = {px0, py0, px1, py0, px1, py1, px0, py1};

    ofPushMatrix();
    if (x != 0.0f || y != 0.0f || z != 0.0f)
        ofTranslate(x, y, z);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ofPopMatrix();
    glDisable(texData.textureTarget);
}

float ofTexture::getWidth()
{
    return texData.width;
}

float ofTexture::getHeight()
{
    return texData.height;
}

bool ofTexture::isValid() const
{
    // Asks GL, unlike isAllocated(), whose flag stays true after the context is lost. It needs a
    // current context unless the name is 0, when GL is not called.
    return texData.textureName != 0 && glIsTexture(texData.textureName) == GL_TRUE;
}

TextureData& ofTexture::getTextureData()
{
    if (!texData.bAllocated)
        ofLog(OF_LOG_ERROR, "getTextureData() - texture has not been allocated");
    return texData;
}

void ofTexture::getCoordFromPoint(float& x, float& y) const
{
    if (!texData.bAllocated)
        return;
    x = x / texData.width * texData.tex_t;
    y = y / texData.height * texData.tex_u;
}

void ofTexture::setAnchorPercent(float xPct, float yPct)
{
    // Stored unresolved, since the drawn size is known only in drawQuad. Both anchor modes share
    // this point, so the last call wins.
    anchor.set(xPct, yPct);
    bAnchorIsPct = true;
}

void ofTexture::setAnchorPoint(float x, float y)
{
    anchor.set(x, y);
    bAnchorIsPct = false;
}

void ofTexture::resetAnchor()
{
    anchor.set(0.0f, 0.0f);
    bAnchorIsPct = false;
}

void ofTexture::clear()
{
    // Without a name no GL call is made, so a texture that was never created can be destroyed on a
    // thread with no context. The sizes and compression mode are kept.
    if (texData.textureName != 0) {
        GLuint name = texData.textureName;
        glDeleteTextures(1, &name);
    }
    texData.textureName = 0;
    texData.bAllocated = false;
}

void ofTexture::forget()
{
    // Deleting the name instead could remove an unrelated texture that received the same number in
    // the new context.
    texData.textureName = 0;
    texData.bAllocated = false;
}
