// Widget: drawing the subtree with its transform, tint, blending and clip.
#include "ui/Widget.h"

#include "graphics/ofGraphics.h"
#include "graphics/ScreenScaler.h"

void Widget::render()
{
    if (!isVisible())
        return;
    beginRender();
    draw();
    {
        ChildPass pass(*this);
        // The size is read again on each pass and slots are reached by index, so the loop holds no
        // iterator that a change to the list could invalidate. Null slots are skipped.
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->render();
        }
    }
    endRender();
}

void Widget::draw() {}

void Widget::beginRender()
{
    if (additiveBlending_) {
        // Must be read before the switch on the next line, as endRender restores from it.
        additiveBefore_ = ofGetBlendMode() == OF_BLENDMODE_ADD;
        ofEnableAdditiveBlending();
    }
    ofPushMatrix();
    applyTransform();
    ofPushTint(color_);
    beginClip();
}

// Undoes beginRender in reverse order: clip, tint, matrix, blending. It tests clipMode_ and
// additiveBlending_ again, so neither may change between the two calls, or the pushes and pops no
// longer match.
void Widget::endRender()
{
    if (clipMode_ != kClipNone)
        ofPopClip();
    ofPopTint();
    ofPopMatrix();
    // Back to the blending of the enclosing widget: a nested additive widget
    // leaves its additive parent additive.
    if (additiveBlending_) {
        if (additiveBefore_)
            ofEnableAdditiveBlending();
        else
            ofEnableAlphaBlending();
    }
}

void Widget::applyTransform()
{
    float ps = ScreenScaler::instance().getPixelScale();
    const ofPoint& position = transform_.getPosition();
    const ofPoint& pivot = transform_.getPivot();
    const ofPoint& scale = transform_.getScale();
    float degrees = transform_.getRotation().getDegrees();
    // The call made last acts first on a point: pivot to the origin, scale, rotate, then move into
    // place. With position 100, pivot 10, scale 2 and pixel scale 1, local x 10 stays at 110 and
    // local x 0 lands on 90.
    ofTranslate((position.x + pivot.x) * ps, (position.y + pivot.y) * ps, 0.0f);
    if (degrees != 0.0f)
        ofRotate(degrees);
    if (scale.x != 1.0f || scale.y != 1.0f)
        ofScale(scale.x, scale.y, 1.0f);
    if (pivot.x != 0.0f || pivot.y != 0.0f)
        ofTranslate(-pivot.x * ps, -pivot.y * ps, 0.0f);
}

void Widget::beginClip()
{
    if (clipMode_ == kClipNone)
        return;
    // Pushed for kClipOff too, because endRender pops for every mode but kClipNone.
    ofPushClip();
    ScreenScaler& scaler = ScreenScaler::instance();
    switch (clipMode_) {
    case kClipOff:
        scaler.disableClip();
        break;
    case kClipBounds:
        scaler.setClipRect(getWorldMatrix().applyToRect(getBounds()));
        break;
    case kClipRect:
        scaler.setClipRect(getWorldMatrix().applyToRect(clipRect_));
        break;
    case kClipScreen:
        scaler.setClipRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getDesignWidth()),
                                       static_cast<float>(scaler.getDesignHeight())));
        break;
    default:
        break;
    }
}
