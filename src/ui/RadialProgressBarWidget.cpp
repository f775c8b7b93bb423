/*
 * Draws an image as a pie sector by building a fan of thin triangles around the centre. Each draw
 * reads the filled share, maps the circle inside the widget's bounds onto the circle inside the
 * image region, and sends the triangles to the buffer made in the constructor. Nothing is kept
 * between draws, so a new value needs no rebuilding.
 */
#include "ui/RadialProgressBarWidget.h"

#include "core/Device.h"
#include "core/Geometry.h"
#include "graphics/ScalingImage.h"
#include "graphics/VertexBuffer.h"
#include "graphics/ScreenScaler.h"

#include <algorithm>

RadialProgressBarWidget::RadialProgressBarWidget()
{
    if (Device* device = Device::instance())
        buffer_.reset(device->createVertexBuffer(kBufferVertices));
}

RadialProgressBarWidget::~RadialProgressBarWidget()
{
    endLiveness();
}

void RadialProgressBarWidget::willAppear()
{
    JImage::willAppear();
    onValueChanged();
}

namespace {

// A null direction gives the centre vertex; otherwise the same unit direction is used for position
// and texture, so the two circles correspond point by point. Centre 50, radius 50, direction x 1
// and scale 2 give x 200.
BatchVertex sectorVertex(const ofPoint& centre, float radius, const ofPoint& textureCentre, float textureRadius,
                         const ofPoint* direction, float scale)
{
    BatchVertex vertex;
    float dx = direction != nullptr ? direction->x : 0.0f;
    float dy = direction != nullptr ? direction->y : 0.0f;
    vertex.x = (centre.x + dx * radius) * scale;
    vertex.y = (centre.y + dy * radius) * scale;
    vertex.r = vertex.g = vertex.b = vertex.a = 0xFF;
    vertex.u = (textureCentre.x + dx * textureRadius) * scale;
    vertex.v = (textureCentre.y + dy * textureRadius) * scale;
    return vertex;
}

} // namespace

void RadialProgressBarWidget::draw()
{
    if (!buffer_)
        return;
    float share = static_cast<float>(getFilledShare());
    float scale = ScreenScaler::instance().getPixelScale();
    ofRectangle bounds = getBounds();
    ofPoint centre(bounds.width / 2.0f, bounds.height / 2.0f, 0.0f);
    float radius = std::min(bounds.width / 2.0f, bounds.height / 2.0f);
    const ofRectangle& source = getImageRegion().getRect();
    ofPoint textureCentre(source.x + source.width / 2.0f, source.y + source.height / 2.0f, 0.0f);
    float textureRadius = std::min(source.width / 2.0f, source.height / 2.0f);

    BatchTriangle triangle;
    triangle.texture = getImageRegion().getImage();
    triangle.vertices[0] = sectorVertex(centre, radius, textureCentre, textureRadius, nullptr, scale);
    // A share of 0.25 gives 90 degrees and 90 triangles. A fraction of a degree is dropped, so
    // 359.6 degrees draw 359 triangles.
    float degrees = share * sweep_;
    ofPoint from = pointFromAngle(startAngle_);
    for (int k = 1; static_cast<float>(k) <= degrees; ++k) {
        ofPoint to = pointFromAngle(startAngle_ + static_cast<float>(k));
        triangle.vertices[1] = sectorVertex(centre, radius, textureCentre, textureRadius, &from, scale);
        triangle.vertices[2] = sectorVertex(centre, radius, textureCentre, textureRadius, &to, scale);
        buffer_->addTriangle(triangle);
        // The next triangle starts on the edge where this one ended, so the fan has no gaps.
        from = to;
    }
    buffer_->flush();
}

void RadialProgressBarWidget::describe(std::string& out) const
{
    JImage::describe(out);
    describeProgress(*this, out);
}
