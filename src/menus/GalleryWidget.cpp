#include "menus/GalleryWidget.h"

#include <algorithm>

GalleryWidget::GalleryWidget() = default;

GalleryWidget::GalleryWidget(const std::string& name) : Widget(name) {}

GalleryWidget::~GalleryWidget()
{
    endLiveness();
}

void GalleryWidget::willAppear()
{
    Widget::willAppear();
    setCurrentIndex(currentIndex_);
    showCurrentPage();
}

void GalleryWidget::arrangeChildren()
{
    Widget::arrangeChildren();
    showCurrentPage();
}

int GalleryWidget::getItemCount() const
{
    int count = 0;
    for (const Widget* child : getChildren())
        count += child != nullptr ? 1 : 0;
    return count;
}

void GalleryWidget::setCurrentIndex(int index)
{
    int last = std::max(0, getItemCount() - 1);
    int clamped = std::clamp(index, 0, last);
    if (clamped == currentIndex_)
        return;
    currentIndex_ = clamped;
    showCurrentPage();
}

void GalleryWidget::showNext()
{
    setCurrentIndex(currentIndex_ + 1);
}

void GalleryWidget::showPrevious()
{
    setCurrentIndex(currentIndex_ - 1);
}

ofPoint GalleryWidget::getParallaxProgress()
{
    int count = getItemCount();
    float x = count < 2 ? 0.0f : static_cast<float>(currentIndex_) / static_cast<float>(count - 1);
    return ofPoint(x, 0.5f, 0.0f);
}

void GalleryWidget::showCurrentPage()
{
    ofRectangle bounds = getBounds();
    int index = 0;
    for (Widget* page : getChildren()) {
        if (page == nullptr)
            continue;
        page->setFrame(ofRectangle(0.0f, 0.0f, bounds.width, bounds.height));
        page->setVisible(index == currentIndex_);
        ++index;
    }
}
