/*
 * Builds a row of buttons and dots for a gallery found by path, then keeps the dots in step by
 * polling the gallery's index in each update. Clicks only ask the gallery to move; the dots change
 * later, once the gallery's own index has changed. The control owns the parts through unique
 * pointers while they are also linked as children, so they must be unlinked before they are
 * destroyed. The gallery itself is held by a weak reference and looked up again at each
 * appearance.
 */
#include "menus/GalleryControl.h"

#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "menus/GalleryWidget.h"
#include "ui/WidgetPath.h"
#include "ui/JButton.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

namespace gallery_control_detail {

// A row file named in a layout: a layout-folder name, folded; empty (with a
// log line) when it leaves the layout folder.
std::string rowFile(const std::string& xmlPath, const TiXmlElement* element, const char* attribute)
{
    std::string value = xmlAttrString(element, attribute, std::string());
    if (value.empty())
        return value;
    std::string name = containedDataName(value);
    if (name.empty())
        ofLog(OF_LOG_ERROR, fmt::format("layout file {}: gallery row file {} leaves the layout folder; refused",
                                        xmlPath, value));
    return name;
}

// Rows being built now: a row file may hold a gallery row of its own, whose
// row would load the same files again, without end.
int rowsBuilding = 0;

} // namespace gallery_control_detail

GalleryControl::GalleryControl() = default;

GalleryControl::GalleryControl(const std::string& name) : Widget(name) {}

// The parts are unlinked here because members are destroyed before the Widget base, whose child
// list would otherwise still name them.
GalleryControl::~GalleryControl()
{
    endLiveness();
    clearRow();
}

void GalleryControl::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    galleryPath_ = xmlAttrString(element, "scroll", std::string());
    dotXml_ = gallery_control_detail::rowFile(xmlPath, element, "dot");
    prevXml_ = gallery_control_detail::rowFile(xmlPath, element, "prev");
    nextXml_ = gallery_control_detail::rowFile(xmlPath, element, "next");
    spacing_ = xmlAttrFloat(element, "offset", 0.0f);
}

GalleryWidget* GalleryControl::getGallery() const
{
    // The result can be null, so callers check it on each use; buildRow relies on the check made
    // in willAppear.
    return dynamic_cast<GalleryWidget*>(gallery_.get());
}

void GalleryControl::clearRow()
{
    for (std::unique_ptr<Widget>& dot : dots_)
        removeChild(dot.get());
    dots_.clear();
    if (prevButton_ != nullptr)
        removeChild(prevButton_.get());
    if (nextButton_ != nullptr)
        removeChild(nextButton_.get());
    prevButton_.reset();
    nextButton_.reset();
}

void GalleryControl::willAppear()
{
    Widget::willAppear();
    // The old row goes first, so appearing again does not add a second set of parts.
    clearRow();
    currentIndex_ = -1;
    // A path that leads to a widget of another type gives null here and is treated like a gallery
    // that was not found.
    gallery_.reset(dynamic_cast<GalleryWidget*>(findWidgetByPath(splitPath(galleryPath_), this)));
    GalleryWidget* gallery = getGallery();
    if (gallery == nullptr) {
        setVisible(false);
        return;
    }
    if (gallery_control_detail::rowsBuilding > 0) {
        ofLog(OF_LOG_ERROR, fmt::format("gallery row {}: inside the row files of another gallery row; hidden",
                                        getName()));
        setVisible(false);
        return;
    }
    // Building a part calls its willAppear at once, so a gallery row nested in a row file reaches
    // the check above while this count is still raised.
    ++gallery_control_detail::rowsBuilding;
    buildRow();
    --gallery_control_detail::rowsBuilding;
    if (Widget* parent = getParent()) {
        // The fit must come before the centring, which uses the resulting width; the vertical
        // position is kept.
        fitToChildren(false);
        setPosition(parent->getFrame().width * 0.5f - getFrame().width * 0.5f, getPosition().y);
    }
    currentIndex_ = gallery->getCurrentIndex();
    updateDots();
}

void GalleryControl::appearAndAdd(Widget* part)
{
    // The part has to appear before buildRow goes on, since its frame is read right afterwards to
    // place the next part.
    part->willAppear();
    part->didAppear();
    addChild(part, 0, true);
}

void GalleryControl::buildRow()
{
    prevButton_ = std::make_unique<JButton>("prev");
    nextButton_ = std::make_unique<JButton>("next");
    prevButton_->setDelegate(this);
    nextButton_->setDelegate(this);
    prevButton_->setXmlFile(prevXml_);
    nextButton_->setXmlFile(nextXml_);

    // With a 40 by 40 "prev" button, an offset of 10 and two 20 by 20 dots, the dots stand at x =
    // 50 and 80, centred at y = 10, and "next" stands at x = 110.
    appearAndAdd(prevButton_.get());
    prevButton_->setPosition(0.0f, 0.0f);
    float rowHeight = prevButton_->getFrame().height;
    float x = prevButton_->getFrame().width + spacing_;
    // The number of pages is taken once; later changes in the gallery show up in the row only at
    // the next appearance.
    int count = getGallery()->getItemCount();
    for (int i = 0; i < count; ++i) {
        auto dot = std::make_unique<Widget>(fmt::format("dot_{}", i));
        dot->setXmlFile(dotXml_);
        appearAndAdd(dot.get());
        ofRectangle frame = dot->getFrame();
        dot->setPosition(x, rowHeight * 0.5f - frame.height * 0.5f);
        x += spacing_ + frame.width;
        // Moving the pointer leaves the widget at the same address, so the child link made above
        // stays valid.
        dots_.push_back(std::move(dot));
    }
    appearAndAdd(nextButton_.get());
    nextButton_->setPosition(x, 0.0f);
}

void GalleryControl::updateDots()
{
    for (size_t i = 0; i < dots_.size(); ++i) {
        // An index of -1 matches no dot, so none is lit.
        bool lit = static_cast<int>(i) == currentIndex_;
        if (Widget* on = dots_[i]->findChild("on", false))
            on->setVisible(lit);
        if (Widget* off = dots_[i]->findChild("off", false))
            off->setVisible(!lit);
    }
}

void GalleryControl::update(JTime elapsed)
{
    Widget::update(elapsed);
    GalleryWidget* gallery = getGallery();
    if (gallery == nullptr)
        return;
    int index = gallery->getCurrentIndex();
    if (index != currentIndex_) {
        currentIndex_ = index;
        updateDots();
    }
}

void GalleryControl::buttonClicked(JButton* button)
{
    GalleryWidget* gallery = getGallery();
    if (gallery == nullptr || button == nullptr)
        return;
    if (button == prevButton_.get())
        gallery->showPrevious();
    else if (button == nextButton_.get())
        gallery->showNext();
}

void GalleryControl::describe(std::string& out) const
{
    out += fmt::format(" index={}", currentIndex_);
}
