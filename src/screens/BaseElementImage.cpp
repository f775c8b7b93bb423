/*
 * Holds which element a picture stands for, as a record or as a bare name, and turns touches into
 * delegate calls. A record takes precedence: refresh copies its name over the held one when the
 * widget appears or its element is set. Touch points are converted to the widget's own coordinates
 * first, and a press counts only inside the bounds. The delegate is held through a weak reference,
 * so each use checks that it still exists.
 */
#include "screens/BaseElementImage.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"

#include "graphics/FontManager.h"
#include "model/LogicElementInfo.h"
#include "screens/ScreenServices.h"

namespace {

// An explicit widget name wins, then the element's name; "empty" keeps the name from being blank
// when both are missing.
std::string pictureWidgetName(const std::string& elementName, const std::string& widgetName)
{
    if (!widgetName.empty())
        return widgetName;
    return !elementName.empty() ? elementName : std::string("empty");
}

// Accepts null, so a picture can be built or reset without a record.
std::string recordName(const LogicElementInfo* element)
{
    return element != nullptr ? element->getName() : std::string();
}

} // namespace

BaseElementImage::BaseElementImage(const std::string& elementName, const std::string& widgetName)
    : Widget(pictureWidgetName(elementName, widgetName)), elementName_(elementName)
{
}

BaseElementImage::BaseElementImage(LogicElementInfo* element) : element_(element), elementName_(recordName(element)) {}

BaseElementImage::BaseElementImage(LogicElementInfo* element, const std::string& widgetName)
    : Widget(widgetName), element_(element), elementName_(recordName(element))
{
}

BaseElementImage::~BaseElementImage() = default;

void BaseElementImage::willAppear()
{
    Widget::willAppear();
    refresh();
}

void BaseElementImage::didDisappear()
{
    // The font pointers stay null until loadCaptionFonts runs again, so they are not kept while
    // the widget is off screen.
    captionFont_ = nullptr;
    smallCaptionFont_ = nullptr;
    smallestCaptionFont_ = nullptr;
    Widget::didDisappear();
}

void BaseElementImage::setElementName(const std::string& name)
{
    // The record must go first; otherwise refresh would overwrite the new name with the record's.
    element_ = nullptr;
    elementName_ = name;
    refresh();
}

void BaseElementImage::setElement(LogicElementInfo* element)
{
    element_ = element;
    elementName_ = recordName(element);
    refresh();
}

void BaseElementImage::assignElementName(const std::string& name)
{
    // Changes the name alone. With a record still set, the next refresh puts the record's name
    // back.
    elementName_ = name;
}

void BaseElementImage::setDelegate(ElementImageDelegate* delegate)
{
    delegate_.reset(delegate);
}

void BaseElementImage::reservedHook1(bool) {}

void BaseElementImage::reservedHook2() {}

void BaseElementImage::refresh()
{
    if (element_ != nullptr)
        elementName_ = element_->getName();
}

ElementImagesManager2* BaseElementImage::getImagesManager() const
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getElementImagesManager() : nullptr;
}

void BaseElementImage::loadCaptionFonts()
{
    ScreenServices* services = ScreenServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    // The two smaller fonts are cleared first because they are set only in the fallback. When the
    // "element" font exists, it is used alone.
    smallCaptionFont_ = nullptr;
    smallestCaptionFont_ = nullptr;
    captionFont_ = fonts != nullptr ? fonts->getFont("element") : nullptr;
    if (captionFont_ != nullptr || fonts == nullptr)
        return;
    captionFont_ = fonts->getFont("small");
    smallCaptionFont_ = fonts->getFont("verysmall");
    smallestCaptionFont_ = fonts->getFont("veryverysmall");
}

ofPoint BaseElementImage::toLocal(const ofPoint& point) const
{
    // Undoes the widget's own transform: for a widget merely shifted by (100, 50), the point (110,
    // 70) becomes (10, 20).
    return getLocalMatrix().inverse().applyToPoint(point);
}

bool BaseElementImage::touchDown(const ofPoint& point)
{
    ofPoint local = toLocal(point);
    ElementImageDelegate* delegate = delegate_.get();
    if (delegate == nullptr)
        return false;
    ofRectangle bounds = getBounds();
    // All four comparisons are strict, so a point exactly on an edge is outside and a widget of
    // zero size takes no press.
    bool inside = local.x > bounds.x && local.y > bounds.y && local.x < bounds.x + bounds.width &&
                  local.y < bounds.y + bounds.height;
    if (!inside)
        return false;
    delegate->elementTouchDown(this, local);
    return true;
}

void BaseElementImage::touchMoved(const ofPoint& point)
{
    ofPoint local = toLocal(point);
    // There is no bounds test here or in touchUp, so a drag that leaves the picture is still
    // reported.
    if (ElementImageDelegate* delegate = delegate_.get())
        delegate->elementTouchMoved(this, local);
}

void BaseElementImage::touchUp(const ofPoint& point)
{
    ofPoint local = toLocal(point);
    ElementImageDelegate* delegate = delegate_.get();
    if (delegate == nullptr)
        return;
    // The delegate may destroy this widget or remove itself while handling the touch. The weak
    // reference is tested first because delegate_ is a member and must not be read once the widget
    // is gone.
    WeakRef<BaseElementImage> self(this);
    delegate->elementTouchUp(this, local);
    if (self && delegate_.get() != nullptr)
        sendJEvent("e_user_interaction", EventValue(this), "{}");
}

// Runs on multi-touch down, moved and up alike, so a delegate can be told several times in one
// gesture and must accept repeats.
void BaseElementImage::cancelForMultiTouch()
{
    if (ElementImageDelegate* delegate = delegate_.get())
        delegate->elementTouchCancelled(this);
}

bool BaseElementImage::multiTouchDown(const TouchMap& touches)
{
    cancelForMultiTouch();
    return Widget::multiTouchDown(touches);
}

void BaseElementImage::multiTouchMoved(const TouchMap& touches)
{
    cancelForMultiTouch();
    Widget::multiTouchMoved(touches);
}

void BaseElementImage::multiTouchUp(const TouchMap& touches)
{
    cancelForMultiTouch();
    Widget::multiTouchUp(touches);
}

void BaseElementImage::performTap()
{
    ofRectangle bounds = getBounds();
    // touchDown and touchUp convert their point to local coordinates, so the centre is transformed
    // outward first. Bounds of 40 by 20 at the origin give a local centre of (20, 10).
    ofPoint centre = getLocalMatrix().applyToPoint(
        ofPoint(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f));
    touchDown(centre);
    // Sent whether or not touchDown accepted the press.
    touchUp(centre);
}
