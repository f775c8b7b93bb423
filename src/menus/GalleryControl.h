#pragma once

#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

class GalleryWidget;
class JButton;

// The page indicator and pager of a gallery (layout tag "GalleryControl"): a
// row of a "prev" button, one dot per page and a "next" button, built from
// three layout files at every appearance; the dot of the current page has its
// "on" child shown, the others their "off" child. Main thread only.
class GalleryControl : public Widget, public JButtonDelegate {
public:
    GalleryControl();
    explicit GalleryControl(const std::string& name);
    ~GalleryControl() override;

    // "scroll", "dot", "prev", "next" and "offset". A row file that leaves
    // the layout folder is refused with a log line: that part is missing.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Finds the gallery and builds the row afresh; without a gallery the
    // control hides itself.
    void willAppear() override;
    // Follows the gallery's current page.
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    void describe(std::string& out) const override;

    int getCurrentIndex() const { return currentIndex_; }
    const std::vector<std::unique_ptr<Widget>>& getDots() const { return dots_; }
    JButton* getPrevButton() const { return prevButton_.get(); }
    JButton* getNextButton() const { return nextButton_.get(); }
    GalleryWidget* getGallery() const;

private:
    void clearRow();
    void buildRow();
    void updateDots();
    // Takes one part of the row and has it load its layout file now.
    void appearAndAdd(Widget* part);

    std::unique_ptr<JButton> prevButton_;
    std::unique_ptr<JButton> nextButton_;
    int currentIndex_ = -1;
    float spacing_ = 0.0f;
    std::string galleryPath_;
    std::string dotXml_;
    std::string prevXml_;
    std::string nextXml_;
    std::vector<std::unique_ptr<Widget>> dots_;
    WeakRef<Widget> gallery_;
};
