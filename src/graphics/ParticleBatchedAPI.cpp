/*
 * Gathers quads per image and turns them into GL triangle draws. The draw methods only compute
 * four scaled corners and store them with the current packed colour; nothing reaches GL until end
 * or a blend mode change runs flush. flush then walks the map, binds each image's texture and
 * copies its quads in slices through static buffers. Drawing belongs between begin, which discards
 * leftovers, and end, which draws and empties the lists.
 */
#include "graphics/ParticleBatchedAPI.h"

#include "core/Rounding.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVerticesPerQuad = 6;
constexpr int kQuads = ParticleBatchedAPI::kQuadsPerDraw;
// A screen that went through many images keeps only this many empty entries.
constexpr size_t kKeptBatches = 64;

// The three drawing buffers every flush reuses.
float gTexCoords[kQuads * kVerticesPerQuad * 2];
float gVertices[kQuads * kVerticesPerQuad * 2];
uint32_t gColors[kQuads * kVerticesPerQuad];

ParticleBatchedAPI* gShared = nullptr;
int gSharedCount = 0;

// Scales a channel from 0..1 to a byte and moves it into place: 1.0 with shift 24 gives
// 0xFF000000. The mask keeps a channel out of its neighbours' bits; it does not clamp.
uint32_t packChannel(float value, int shift)
{
    return (static_cast<uint32_t>(roundToInt(value * 255.0f)) & 0xFFu) << shift;
}

} // namespace

ParticleBatchedAPI* ParticleBatchedAPI::acquireShared()
{
    if (gShared == nullptr) {
        gShared = new ParticleBatchedAPI();
        gSharedCount = 0;
    }
    // Each acquire needs one matching releaseShared, as this count alone decides when the instance
    // is deleted.
    ++gSharedCount;
    return gShared;
}

void ParticleBatchedAPI::releaseShared()
{
    if (gShared == nullptr)
        return;
    if (--gSharedCount <= 0) {
        delete gShared;
        gShared = nullptr;
        gSharedCount = 0;
    }
}

ParticleBatchedAPI* ParticleBatchedAPI::getShared()
{
    return gShared;
}

void ParticleBatchedAPI::setBlendMode(int mode)
{
    // Quads already collected must be drawn under the old blending, so they are flushed before the
    // mode changes.
    end();
    ParticleOFAPI::setBlendMode(mode);
}

void ParticleBatchedAPI::setColor(float r, float g, float b, float a)
{
    ParticleOFAPI::setColor(r, g, b, a);
    // Red takes the lowest byte, so a little-endian machine holds r, g, b, a in memory, the order
    // glColorPointer reads.
    color_ = packChannel(r, 0) | packChannel(g, 8) | packChannel(b, 16) | packChannel(a, 24);
}

// Takes x and y as the quad's centre and stores the corners as top left, top right, bottom right,
// bottom left, the order flush relies on. With x 10, halfW 4 and pixel scale 2, an unrotated quad
// spans 12 to 28.
void ParticleBatchedAPI::addQuad(Image* image, float x, float y, float halfW, float halfH, float angle)
{
    const float ps = ScalingImage::getPixelScale();
    ParticleQuad quad;
    quad.image = image;
    quad.color = color_;
    const float us[4] = {-halfW, halfW, halfW, -halfW};
    const float vs[4] = {-halfH, -halfH, halfH, halfH};
    if (angle == 0.0f) {
        for (int i = 0; i < 4; ++i)
            quad.corners[i] = {(x + us[i]) * ps, (y + vs[i]) * ps, 0.0f};
    } else {
        // The angle is in radians, and corners turn about the centre before scaling. At a quarter
        // turn the offset (-4, -2) becomes (2, -4).
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        for (int i = 0; i < 4; ++i)
            quad.corners[i] = {(x + c * us[i] - s * vs[i]) * ps, (y + s * us[i] + c * vs[i]) * ps, 0.0f};
    }
    batches_[image].push_back(quad);
}

void ParticleBatchedAPI::drawImage(Image* image, int x, int y, int width, int height)
{
    if (pictureOf(image) == nullptr)
        return;
    addQuad(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width) / 2.0f,
            static_cast<float>(height) / 2.0f, 0.0f);
}

// The source part has no effect here, because flush gives every quad of an image the same texture
// coordinates.
void ParticleBatchedAPI::drawImagePart(Image* image, const ParticleRect& destination, const ParticleRect&)
{
    drawImage(image, destination.x, destination.y, destination.width, destination.height);
}

void ParticleBatchedAPI::drawImageRotated(Image* image, int x, int y, float angle, float scale)
{
    if (pictureOf(image) == nullptr)
        return;
    const float w = static_cast<float>(image->getWidth()) * scale;
    const float h = static_cast<float>(image->getHeight()) * scale;
    addQuad(image, static_cast<float>(x), static_cast<float>(y), w / 2.0f, h / 2.0f, angle);
}

void ParticleBatchedAPI::drawImagePartRotated(Image* image, int x, int y, float angle, float scale,
                                              const ParticleRect&)
{
    drawImageRotated(image, x, y, angle, scale);
}

void ParticleBatchedAPI::begin()
{
    ofEnableAlphaBlending();
    dropBatches();
    // dropBatches has just emptied every list, so above the limit all entries go, not only the
    // surplus. At 64 or fewer they stay, and their vectors keep their capacity.
    if (batches_.size() > kKeptBatches)
        std::erase_if(batches_, [](const auto& entry) { return entry.second.empty(); });
}

void ParticleBatchedAPI::end()
{
    flush();
    dropBatches();
}

const std::vector<ParticleQuad>* ParticleBatchedAPI::getBatch(const Image* image) const
{
    auto found = batches_.find(image);
    return found != batches_.end() && !found->second.empty() ? &found->second : nullptr;
}

void ParticleBatchedAPI::dropBatches()
{
    for (auto& entry : batches_)
        entry.second.clear();
}

void ParticleBatchedAPI::flush()
{
    // Images are drawn in the map's key order, not in call order; only quads of the same image
    // keep their sequence.
    for (auto& entry : batches_) {
        std::vector<ParticleQuad>& quads = entry.second;
        if (quads.empty())
            continue; // an emptied entry's image may be gone: its key is never read
        ScalingImage* picture = pictureOf(quads.front().image);
        if (picture == nullptr)
            continue;
        ofTexture& texture = picture->getTextureReference();
        // An invalid texture gets one reload; if it stays invalid, this image's quads are skipped
        // and the other images are still drawn.
        if (!texture.isValid())
            picture->reload();
        if (!texture.isValid())
            continue;
        const TextureData& data = texture.getTextureData();
        const auto target = static_cast<GLenum>(data.textureTarget);
        const float t = data.tex_t;
        const float u = data.tex_u;

        glEnable(target);
        glBindTexture(target, data.textureName);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // The pointers can be set before the buffers are filled, since client arrays are read only
        // when glDrawArrays runs.
        glTexCoordPointer(2, GL_FLOAT, 0, gTexCoords);
        glVertexPointer(2, GL_FLOAT, 0, gVertices);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, gColors);
        // A batch of 1200 quads goes out as draws of 500, 500 and 200, refilling the same buffers
        // each time.
        for (size_t first = 0; first < quads.size(); first += kQuads) {
            const size_t count = std::min(quads.size() - first, static_cast<size_t>(kQuads));
            for (size_t q = 0; q < count; ++q) {
                const ParticleQuad& quad = quads[first + q];
                // top-left, top-right, bottom-left, bottom-left, top-right, bottom-right
                const ParticleQuad::Corner* order[kVerticesPerQuad] = {&quad.corners[0], &quad.corners[1],
                                                                       &quad.corners[3], &quad.corners[3],
                                                                       &quad.corners[1], &quad.corners[2]};
                const float coords[kVerticesPerQuad * 2] = {0, 0, t, 0, 0, u, 0, u, t, 0, t, u};
                for (int v = 0; v < kVerticesPerQuad; ++v) {
                    const size_t index = q * kVerticesPerQuad + static_cast<size_t>(v);
                    gVertices[index * 2] = order[v]->x;
                    gVertices[index * 2 + 1] = order[v]->y;
                    gTexCoords[index * 2] = coords[v * 2];
                    gTexCoords[index * 2 + 1] = coords[v * 2 + 1];
                    gColors[index] = quad.color;
                }
            }
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * kVerticesPerQuad));
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(target);
    }
}
