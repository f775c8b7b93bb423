#pragma once

#include "ui/IParallaxSource.h"
#include "ui/Widget.h"

// A stand-in for the menus' paged gallery (layout tag "GalleryWidget"), until
// the real one replaces it: its children are pages of its own size, only the
// current page is shown, and the steps move the current page at once (never
// past either end). As a parallax source it answers x = page ÷ (pages − 1)
// (0 for fewer than two pages) and y = 0.5. Main thread only.
class GalleryWidget : public Widget, public IParallaxSource {
public:
    GalleryWidget();
    explicit GalleryWidget(const std::string& name);
    ~GalleryWidget() override;

    // Lays out the pages and shows the current one.
    void willAppear() override;
    void arrangeChildren() override;

    int getItemCount() const;
    int getCurrentIndex() const { return currentIndex_; }
    // Clamped to the pages.
    void setCurrentIndex(int index);
    void showNext();
    void showPrevious();
    ofPoint getParallaxProgress() override;

private:
    void showCurrentPage();

    int currentIndex_ = 0;
};
