#pragma once

#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "types/ofPoint.h"

#include <memory>
#include <string>
#include <vector>

// One open group on the portrait groups screen: a group picture as header
// (its group name is the pane's group; empty means the pane is empty) and the
// pictures of the group's opened elements. A plain record: the screen draws
// and touches it itself. Main thread only.
class ElementPane {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<ElementImage> picture;
    };

    ElementPane();

    GroupImage& header() { return *header_; }
    const GroupImage& header() const { return *header_; }
    const std::string& getGroup() const { return header_->getGroupName(); }
    void setGroup(const std::string& group);
    bool isEmpty() const { return getGroup().empty(); }

    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // Each picture gets its disappear hook and goes.
    void clearEntries();
    // Empty group, no entries.
    void clear();
    ElementImage* findPicture(const std::string& name) const;
    // The first entry of the name; -1 when absent.
    int indexOf(const std::string& name) const;
    // The first entry whose picture frame strictly contains the point; -1 for none.
    int elementAt(const ofPoint& point) const;
    ElementImage* pictureAt(int index) const;
    std::string nameAt(int index) const;
    void willAppear();
    void didDisappear();
    // The other pane's group, header look and clones of its pictures.
    void copyFrom(const ElementPane& other);

    // A new picture of the element with the source's frame, alpha and rotation, shown.
    static std::unique_ptr<ElementImage> clonePicture(const ElementImage& source);

private:
    std::unique_ptr<GroupImage> header_;
    std::vector<Entry> entries_;
};
