#pragma once

#include "core/WeakRef.h"
#include "screens/ElementImageDelegate.h"
#include "ui/Flip.h"
#include "ui/Widget.h"

#include <string>

class ElementImagesManager2;
class LogicElementInfo;
class ScalingFont;

// The base of every widget that shows one element: the element it shows (by
// record or by bare name), the three caption fonts, a selected mark and the
// delegate that hears its touches. Drawing is left to the subclasses, which
// rebuild their pictures in `refresh`. Main thread only.
class BaseElementImage : public Widget, public Flip {
public:
    // The widget is named `widgetName`, else `elementName`, else "empty".
    BaseElementImage(const std::string& elementName, const std::string& widgetName);
    // An unnamed widget showing the record (not owned; may be null).
    explicit BaseElementImage(LogicElementInfo* element);
    BaseElementImage(LogicElementInfo* element, const std::string& widgetName);
    ~BaseElementImage() override;

    // Widget's, then refresh.
    void willAppear() override;
    // Forgets the caption fonts (looked up again at the next caption layout).
    void didDisappear() override;
    bool isSelected() const override { return selected_; }

    // Drops the record, stores the name, refreshes.
    virtual void setElementName(const std::string& name);
    // Stores the record and takes its name (empty for null), refreshes.
    virtual void setElement(LogicElementInfo* element);
    virtual LogicElementInfo* getElement() const { return element_; }
    virtual std::string getElementName() const { return elementName_; }
    // Only the name: the record and the pictures stay, nothing is refreshed.
    virtual void assignElementName(const std::string& name);
    // Null switches the picture's touches off.
    virtual void setDelegate(ElementImageDelegate* delegate);
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual ScalingFont* getCaptionFont() const { return captionFont_; }
    virtual ScalingFont* getSmallCaptionFont() const { return smallCaptionFont_; }
    virtual ScalingFont* getSmallestCaptionFont() const { return smallestCaptionFont_; }
    // No effect in this family; callers invoke them.
    virtual void reservedHook1(bool flag);
    virtual void reservedHook2();
    // With a record, its name becomes the element name; subclasses rebuild
    // their pictures here.
    virtual void refresh();
    // The application's element picture registry; null without one.
    virtual ElementImagesManager2* getImagesManager() const;

    ElementImageDelegate* getDelegate() const { return delegate_.get(); }
    // "element" alone when the font registry has it; otherwise "small",
    // "verysmall" and "veryverysmall" (each null when missing).
    void loadCaptionFonts();

private:
    LogicElementInfo* element_ = nullptr;
    std::string elementName_;
    ScalingFont* captionFont_ = nullptr;
    ScalingFont* smallCaptionFont_ = nullptr;
    ScalingFont* smallestCaptionFont_ = nullptr;
    WeakRef<ElementImageDelegate> delegate_;
    bool selected_ = false;
};
