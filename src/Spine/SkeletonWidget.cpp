#include "Spine/SkeletonWidget.h"

SkeletonWidget::SkeletonWidget() = default;

SkeletonWidget::SkeletonWidget(const std::string& name) : Widget(name) {}

SkeletonWidget::~SkeletonWidget() = default;

void SkeletonWidget::play(const std::string& name, bool loop)
{
    playedName_ = name;
    playedLoop_ = loop;
    ++playCount_;
}

void SkeletonWidget::setFlip(bool x, bool y)
{
    Flip::setFlip(x, y);
    ++flipCount_;
}

void SkeletonWidget::describe(std::string& out) const
{
    Widget::describe(out);
    if (playCount_ > 0)
        out += " play=" + playedName_ + "," + (playedLoop_ ? "1" : "0");
    if (flipCount_ > 0)
        out += std::string(" flip=") + (getFlipX() ? "1" : "0") + "," + (getFlipY() ? "1" : "0");
}
