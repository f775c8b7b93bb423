#pragma once

#include "ui/Widget.h"

#include <vector>

class AlphabetWidget;
class ElementImage;
class LogicElementInfo;

// One row of the alphabetical list: element pictures side by side, as many as
// the list's width takes. The row owns its pictures.
class AlphabetLine : public Widget {
public:
    AlphabetLine();

    void setOwner(AlphabetWidget* owner) { owner_ = owner; }
    AlphabetWidget* getOwner() const { return owner_; }

    // Appends a picture of the element (also to `images`) and returns true
    // while the row has room for one more border width; false otherwise.
    bool tryAddElement(LogicElementInfo* element, std::vector<ElementImage*>& images);

    // Places the children left to right without gaps and sizes the row to
    // them: as wide as they are together, as tall as the tallest picture or
    // the lowest name below one.
    bool fitToChildren(bool visibleOnly) override;
    void didDisappear() override;

private:
    AlphabetWidget* owner_ = nullptr;
};
