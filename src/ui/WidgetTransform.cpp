/*
 * Keeps a widget's placement and builds its matrix lazily. The setters only mark the matrix dirty,
 * so several changes in a row cost one rebuild, made by the next getMatrix. That call returns a
 * reference to the cached member, whose content a later rebuild replaces.
 */
#include "ui/WidgetTransform.h"

void WidgetTransform::setPosition(const ofPoint& position)
{
    if (position != position_) {
        position_ = position;
        matrixDirty_ = true;
    }
}

void WidgetTransform::setScale(const ofPoint& scale)
{
    if (scale != scale_) {
        scale_ = scale;
        matrixDirty_ = true;
    }
}

void WidgetTransform::setRotation(const Angle& rotation)
{
    if (rotation != rotation_) {
        rotation_ = rotation;
        matrixDirty_ = true;
    }
}

void WidgetTransform::setPivot(const ofPoint& pivot)
{
    if (pivot != pivot_) {
        pivot_ = pivot;
        matrixDirty_ = true;
    }
}

const Transform& WidgetTransform::getMatrix() const
{
    if (!matrixDirty_)
        return matrix_;
    // Neutral steps are left out. With position 50, pivot 20 and scale 3, local x 30 becomes 10
    // from the pivot, 30 after scaling and 100 in the parent.
    Transform m;
    if (position_.x != 0.0f || position_.y != 0.0f || position_.z != 0.0f)
        m = m.translated(position_.x, position_.y);
    bool pivoted = pivot_.x != 0.0f || pivot_.y != 0.0f;
    if (pivoted)
        m = m.translated(pivot_.x, pivot_.y);
    if (rotation_.getDegrees() != 0.0f)
        m = m.rotated(rotation_.getRadians());
    if (scale_.x != 1.0f || scale_.y != 1.0f)
        m = m.scaled(scale_.x, scale_.y);
    if (pivoted)
        m = m.translated(-pivot_.x, -pivot_.y);
    matrix_ = m;
    matrixDirty_ = false;
    return matrix_;
}
