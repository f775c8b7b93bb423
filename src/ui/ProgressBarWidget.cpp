/*
 * Shows a progress value by cropping two child images: the bar keeps the filled share and the
 * background the rest, from the opposite side. The first appearance finds the children and records
 * their full boxes; later value changes cut anew from those records. Between appearing and
 * disappearing the widget can also take its range and value from a named event.
 */
#include "ui/ProgressBarWidget.h"

#include "core/Event.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "graphics/ImageRegion.h"

ProgressBarWidget::ProgressBarWidget() = default;

ProgressBarWidget::~ProgressBarWidget()
{
    endLiveness();
}

void ProgressBarWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        eventName_ = xmlAttrString(element, "event", eventName_);
}

int ProgressBarWidget::parseDirection(const std::string& text)
{
    // Only the first letter counts; empty or unknown text means east.
    switch (text.empty() ? 'E' : text[0]) {
    case 'N':
    case 'n':
        return kNorth;
    case 'S':
    case 's':
        return kSouth;
    case 'W':
    case 'w':
        return kWest;
    default:
        return kEast;
    }
}

void ProgressBarWidget::takePart(Part& part, const std::string& childName)
{
    auto* image = dynamic_cast<JImage*>(findChild(childName, true));
    part.image.reset(image);
    if (image == nullptr)
        return;
    // cutPart starts from these two boxes each time, so repeated cuts do not add up.
    part.savedRect = image->getImageRegion().getRect();
    part.savedFrame = image->getFrame();
}

void ProgressBarWidget::willAppear()
{
    Widget::willAppear();
    // Setup runs once; recording again at a later appearance would take the already cut boxes for
    // full ones.
    if (getBool("needInit", true)) {
        takePart(background_, getString("bkg", "bkg"));
        takePart(bar_, getString("bar", "bar"));
        int direction = parseDirection(getString("dir", "E"));
        if (direction != direction_)
            setLayoutDirty();
        direction_ = direction;
        setValue(getFloat("val", 1.0f));
        set("needInit", "0");
    }
    // Called directly because later appearances skip the setup, and setValue stays silent when the
    // value is the same.
    onValueChanged();
    if (!eventName_.empty())
        subscribe(eventName_);
}

void ProgressBarWidget::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

void ProgressBarWidget::onValueChanged()
{
    double share = getFilledShare();
    cutPart(bar_, direction_, share);
    // Needs the direction constants to run from 0 to 3 with opposite sides two apart.
    cutPart(background_, (direction_ + 2) % 4, 1.0 - share);
}

void ProgressBarWidget::resetCrops()
{
    cutPart(bar_, kEast, 1.0);
    cutPart(background_, kEast, 1.0);
}

void ProgressBarWidget::cutPart(Part& part, int direction, double share)
{
    JImage* image = part.image.get();
    if (image == nullptr)
        return;
    float s = static_cast<float>(share);
    ofRectangle rect = part.savedRect;
    ofRectangle frame = part.savedFrame;
    // North keeps the strip of the largest y, west the one of the largest x.
    bool vertical = direction == kNorth || direction == kSouth;
    bool fromFar = direction == kNorth || direction == kWest;
    for (ofRectangle* box : {&rect, &frame}) {
        float& start = vertical ? box->y : box->x;
        float& length = vertical ? box->height : box->width;
        float kept = length * s;
        // Width 200 at x 10 with share 0.25 keeps 50; cut from the far side, it starts at 160.
        if (fromFar)
            start += length - kept;
        length = kept;
    }
    // The picture the child holds now: it may have been given back and taken
    // again since the setup.
    image->setImageRegion(ImageRegion(image->getImage(), rect));
    image->setFrame(frame);
}

bool ProgressBarWidget::onEvent(const Event& event)
{
    Json* data = event.data.json();
    if (event.name != eventName_ || data == nullptr)
        return false;
    float max = data->get("max").asFloatOr(static_cast<float>(getMax()));
    float min = data->get("min").asFloatOr(static_cast<float>(getMin()));
    float value = data->get("val").asFloatOr(static_cast<float>(getValue()));
    // The bounds go first because setValue clamps: when the range grows from 0..1 to 0..100, a
    // value of 40 set first would end as 1. Keys left out of the event keep the present numbers.
    setMax(max);
    setMin(min);
    setValue(value);
    return false;
}

void ProgressBarWidget::describe(std::string& out) const
{
    describeProgress(*this, out);
}
