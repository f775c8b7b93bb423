/*
 * Construction stores the target as a weak link; the motion itself is left to each subclass's
 * update.
 */
#include "animation/EffectorImage.h"

#include "ui/Widget.h"

EffectorImage::EffectorImage(Widget* target) : target_(target) {}

EffectorImage::~EffectorImage() = default;
