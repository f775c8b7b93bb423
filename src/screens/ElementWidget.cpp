/*
 * Lets a layout place an element picture and lets code or a message queue change which element it
 * shows. XML supplies the starting name, border and queue key; each appearance may then replace
 * the name with one taken from the queue. Storing a name and showing it are separate steps, and
 * setElement does both.
 */
#include "screens/ElementWidget.h"

#include "core/MessageQueue.h"
#include "core/XmlUtils.h"
#include "ui/WidgetServices.h"

#include <tinyxml.h>

ElementWidget::ElementWidget() : ElementImage(static_cast<LogicElementInfo*>(nullptr)) {}

ElementWidget::ElementWidget(const std::string& widgetName)
    : ElementImage(static_cast<LogicElementInfo*>(nullptr), widgetName)
{
}

ElementWidget::~ElementWidget()
{
    endLiveness();
}

void ElementWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    ElementImage::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // The current value is the default, so a missing attribute leaves the name, the caption flag
    // or the key as it was.
    assignElementName(xmlAttrString(element, "element", getElementName()));
    showName_ = xmlAttrBool(element, "show_name", showName_);
    queueKey_ = xmlAttrString(element, "queue_key", queueKey_);
    // Without the attribute the style stays, while an unknown style name sets style 0.
    if (const char* frame = element->Attribute("frame"))
        applyBorderStyle(this, borderStyleByName(frame));
}

void ElementWidget::willAppear()
{
    ElementImage::willAppear();
    // With no key the widget keeps the element it already has.
    if (queueKey_.empty())
        return;
    WidgetServices* services = WidgetServices::instance();
    MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr;
    if (queue == nullptr)
        return;
    std::string name = queue->popMessage(queueKey_);
    // An empty result counts as nothing queued, so the present picture stays.
    if (!name.empty())
        setElement(name);
}

void ElementWidget::setElementName(const std::string& name)
{
    assignElementName(name);
}

void ElementWidget::setElement(const std::string& name)
{
    assignElementName(name);
    refresh();
}

void ElementWidget::drawCaption()
{
    if (showName_)
        ElementImage::drawCaption();
}

int ElementWidget::borderStyleByName(const std::string& name)
{
    struct Row {
        const char* name;
        ElementBorderStyle style;
    };
    static const Row rows[] = {
        {"solid", ElementBorderStyle::Solid},   {"noPair", ElementBorderStyle::NoPair},
        {"final", ElementBorderStyle::Final},   {"ghost", ElementBorderStyle::Ghost},
        {"transparency", ElementBorderStyle::Transparency},
    };
    // The match is exact: "noPair" is found, "nopair" falls through to 0.
    for (const Row& row : rows) {
        if (name == row.name)
            return static_cast<int>(row.style);
    }
    return 0;
}

void applyBorderStyle(ElementImage* image, int style)
{
    if (image != nullptr)
        image->setBorderStyle(static_cast<ElementBorderStyle>(style));
}
