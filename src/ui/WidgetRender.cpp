// Widget: drawing the subtree with its transform, tint, blending and clip.
#include "ui/Widget.h"

void Widget::render()
{
    if (!isVisible())
        return;
    beginRender();
    draw();
    {
        ChildPass pass(*this);
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->render();
        }
    }
    endRender();
}

void Widget::draw() {}

void Widget::beginRender() {}

void Widget::endRender() {}

void Widget::applyTransform() {}

void Widget::beginClip() {}
