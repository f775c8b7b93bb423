/*
 * Keeps the header and the element pictures of one open group together, and passes the appear and
 * disappear hooks on to both. The group's name lives in the header alone, so changing it goes
 * through the header's own hooks. Lookups are linear scans in entry order, and index 0 is a valid
 * hit, with -1 for a miss. Copying a pane rebuilds its entries as new pictures, so two panes never
 * share one.
 */
#include "screens/ElementPane.h"

ElementPane::ElementPane() : header_(std::make_unique<GroupImage>(std::string(), std::string("pane")))
{
}

void ElementPane::setGroup(const std::string& group)
{
    header_->setGroupName(group);
}

void ElementPane::clearEntries()
{
    for (Entry& entry : entries_) {
        if (entry.picture)
            entry.picture->didDisappear();
    }
    entries_.clear();
}

void ElementPane::clear()
{
    clearEntries();
    setGroup(std::string());
}

ElementImage* ElementPane::findPicture(const std::string& name) const
{
    int index = indexOf(name);
    return index >= 0 ? entries_[static_cast<size_t>(index)].picture.get() : nullptr;
}

int ElementPane::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int ElementPane::elementAt(const ofPoint& point) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].picture)
            continue;
        ofRectangle frame = entries_[i].picture->getFrame();
        // The edges do not count: a frame at x 10, 50 wide, takes 11 and 59 but neither 10 nor 60.
        // Where frames overlap, the earlier entry wins.
        if (point.x > frame.x && point.y > frame.y && point.x < frame.x + frame.width &&
            point.y < frame.y + frame.height)
            return static_cast<int>(i);
    }
    return -1;
}

ElementImage* ElementPane::pictureAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return nullptr;
    return entries_[static_cast<size_t>(index)].picture.get();
}

std::string ElementPane::nameAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return std::string();
    return entries_[static_cast<size_t>(index)].name;
}

void ElementPane::willAppear()
{
    header_->willAppear();
    for (Entry& entry : entries_) {
        if (entry.picture)
            entry.picture->willAppear();
    }
}

void ElementPane::didDisappear()
{
    header_->didDisappear();
    for (Entry& entry : entries_) {
        if (entry.picture)
            entry.picture->didDisappear();
    }
}

void ElementPane::copyFrom(const ElementPane& other)
{
    // Copying onto itself would clear the very entries that are about to be cloned.
    if (&other == this)
        return;
    header_->assign(*other.header_);
    // GroupImage::assign leaves the scale out.
    header_->setScale(other.header_->getScaleX());
    clearEntries();
    for (const Entry& entry : other.entries_) {
        if (entry.picture)
            entries_.push_back({entry.name, clonePicture(*entry.picture)});
    }
}

std::unique_ptr<ElementImage> ElementPane::clonePicture(const ElementImage& source)
{
    auto picture = std::make_unique<ElementImage>(source.getElement(), source.getName());
    // Without an element record the name is the only thing that identifies the picture, so it is
    // handed over by itself.
    if (source.getElement() == nullptr)
        picture->setElementName(source.getElementName());
    // Set after construction, because the constructor sizes the frame to the border.
    picture->setFrame(source.getFrame());
    picture->setAlpha(source.getAlpha());
    picture->setRotation(source.getRotation());
    picture->setScale(source.getScale());
    picture->willAppear();
    return picture;
}
