/*
 * Places a textured rectangle on a bone in two steps. setRegion does the costly part once, storing
 * the UVs and the corners in the bone's space; computeWorldVertices then only runs those corners
 * through the bone's world transform. After a change to size, scale, rotation or position,
 * setRegion must run again.
 */
#include "Spine/runtime/RegionAttachment.h"

#include "Spine/runtime/AtlasRegion.h"
#include "Spine/runtime/Bone.h"

#include <cmath>

namespace skel {

void RegionAttachment::setRegion(const AtlasRegion& region)
{
    page = region.page;
    if (region.rotate) {
        // The region lies turned in the page: its corners turn with it.
        float turned[8] = {region.u2, region.v2, region.u, region.v2, region.u, region.v, region.u2, region.v};
        for (int i = 0; i < 8; ++i)
            uvs[i] = turned[i];
    } else {
        float straight[8] = {region.u, region.v2, region.u, region.v, region.u2, region.v, region.u2, region.v2};
        for (int i = 0; i < 8; ++i)
            uvs[i] = straight[i];
    }

    // Without an original size the attachment's own size stands in, which leaves just its scale.
    float originalWidth = region.originalWidth > 0 ? static_cast<float>(region.originalWidth) : width;
    float originalHeight = region.originalHeight > 0 ? static_cast<float>(region.originalHeight) : height;
    float rx = originalWidth != 0.0f ? width / originalWidth * scaleX : 0.0f;
    float ry = originalHeight != 0.0f ? height / originalHeight * scaleY : 0.0f;
    // A trimmed region fills only its part of the full rectangle: width and original width 100,
    // offset 10 and region width 60 give x from -40 to 20.
    float localX = -width / 2.0f * scaleX + region.offsetX * rx;
    float localY = -height / 2.0f * scaleY + region.offsetY * ry;
    float localX2 = localX + region.width * rx;
    float localY2 = localY + region.height * ry;

    float radians = rotation * static_cast<float>(M_PI) / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    float corners[8] = {localX, localY, localX, localY2, localX2, localY2, localX2, localY};
    for (int i = 0; i < 8; i += 2) {
        float cx = corners[i];
        float cy = corners[i + 1];
        offset[i] = cx * cosine - cy * sine + x;
        offset[i + 1] = cx * sine + cy * cosine + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* vertices) const
{
    // The caller provides room for eight floats.
    for (int i = 0; i < 8; i += 2) {
        float cx = offset[i];
        float cy = offset[i + 1];
        vertices[i] = cx * bone.a + cy * bone.b + bone.worldX;
        vertices[i + 1] = cx * bone.c + cy * bone.d + bone.worldY;
    }
}

} // namespace skel
