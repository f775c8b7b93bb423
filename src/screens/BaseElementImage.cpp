#include "screens/BaseElementImage.h"

#include "graphics/FontManager.h"
#include "model/LogicElementInfo.h"
#include "ui/WidgetServices.h"

namespace {

std::string pictureWidgetName(const std::string& elementName, const std::string& widgetName)
{
    if (!widgetName.empty())
        return widgetName;
    return !elementName.empty() ? elementName : std::string("empty");
}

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
    captionFont_ = nullptr;
    smallCaptionFont_ = nullptr;
    smallestCaptionFont_ = nullptr;
    Widget::didDisappear();
}

void BaseElementImage::setElementName(const std::string& name)
{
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
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr ? services->getElementImagesManager() : nullptr;
}

void BaseElementImage::loadCaptionFonts()
{
    WidgetServices* services = WidgetServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    smallCaptionFont_ = nullptr;
    smallestCaptionFont_ = nullptr;
    captionFont_ = fonts != nullptr ? fonts->getFont("element") : nullptr;
    if (captionFont_ != nullptr || fonts == nullptr)
        return;
    captionFont_ = fonts->getFont("small");
    smallCaptionFont_ = fonts->getFont("verysmall");
    smallestCaptionFont_ = fonts->getFont("veryverysmall");
}
