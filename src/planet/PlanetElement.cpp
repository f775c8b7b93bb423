/*
 * Holds the shown time and picture of one element and carries the time through XML; the time
 * doubles as the shown flag, with zero meaning not shown.
 */
#include "planet/PlanetElement.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "ui/Widget.h"

void PlanetElement::markShownNow()
{
    showedTime_ = ScreenServices::currentTime();
}

void PlanetElement::setImage(Widget* image)
{
    image_ = image;
    // Only hides; the picture of an opened and shown element keeps the visibility it came with.
    if (image_ != nullptr && !(opened_ && isShown()))
        image_->setVisible(false);
}

void PlanetElement::save(TiXmlElement* parent) const
{
    TiXmlElement* node = xmlAppendElement(parent, "Element");
    if (node == nullptr)
        return;
    node->SetAttribute("id", id_);
    xmlAppendText(xmlAppendElement(node, "showed"), std::to_string(showedTime_));
}

void PlanetElement::load(const TiXmlElement* node)
{
    bool ok = false;
    long value = parseLong(trimString(xmlText(node != nullptr ? node->FirstChildElement("showed") : nullptr, "")), ok);
    showedTime_ = ok ? static_cast<int64_t>(value) : 0;
}
