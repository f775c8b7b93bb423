/*
 * Lays out the children of another widget in wrapping rows and picks which of two looks each child
 * shows. Loading fills the container name and the gaps; appearing and the purchase event both end
 * in arrange(). That call first switches the looks, then measures, places and finally fits the
 * container, since sizes depend on which parts are visible. The event subscription lasts from
 * construction to destruction.
 */
#include "ui/WidgetArrange.h"

#include "core/Event.h"
#include "core/XmlUtils.h"
#include "ui/WidgetServices.h"

#include <cstdlib>

#include <tinyxml.h>

namespace {

const char* const kEventInAppBuy = "event_inapp_buy";
const char* const kStarterKitKey = "inappStarterKit";
// The product a starter-kit slot stands for while the kit is not on offer.
const char* const kStarterKitStandInId = "mana200";

void showIfPresent(Widget& widget, const char* name, bool visible)
{
    if (Widget* child = widget.findChild(name, false))
        child->setVisible(visible);
}

} // namespace

WidgetArrange::WidgetArrange()
{
    subscribe(kEventInAppBuy);
}

WidgetArrange::~WidgetArrange()
{
    unsubscribeAll();
}

void WidgetArrange::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    containerName_ = xmlAttrString(element, "container", std::string());
    // "10,5" gives gaps of 10 across and 5 down. Parsing y starts right after the comma where x
    // stopped, so "10" alone gives y = 0. Without the attribute, spring_ keeps its earlier value.
    std::string spring = xmlAttrString(element, "spring", std::string());
    if (!spring.empty()) {
        char* end = nullptr;
        spring_.x = std::strtof(spring.c_str(), &end);
        spring_.y = (end != nullptr && *end == ',') ? std::strtof(end + 1, nullptr) : 0.0f;
    }
}

void WidgetArrange::willAppear()
{
    Widget::willAppear();
    arrange();
}

bool WidgetArrange::onEvent(const Event& event)
{
    if (event.name == kEventInAppBuy)
        arrange();
    return false;
}

void WidgetArrange::updateOfferStates(Widget& container)
{
    WidgetServices* services = WidgetServices::instance();
    for (Widget* child : container.getChildren()) {
        if (child == nullptr)
            continue;
        std::string key = child->getName();
        Widget* marked = child;
        if (key == kStarterKitKey && (services == nullptr || !services->isStarterKitOffered())) {
            std::string standIn = services != nullptr ? services->getInAppKeyOfStoreId(kStarterKitStandInId)
                                                      : std::string();
            if (!standIn.empty()) {
                key = standIn;
                marked = child->findChild(key, false);
                if (marked == nullptr)
                    continue;
            }
        }
        bool action = services != nullptr && services->hasInAppBonus(key);
        showIfPresent(*marked, "is_action", action);
        showIfPresent(*marked, "default", !action);
    }
}

void WidgetArrange::arrange()
{
    Widget* parent = getParent();
    Widget* container = parent != nullptr && !containerName_.empty() ? parent->findChild(containerName_, true)
                                                                     : nullptr;
    if (container == nullptr)
        return;
    updateOfferStates(*container);
    float rowWidth = container->getFrame().width;
    float x = 0.0f;
    float y = 0.0f;
    ChildPass pass(*container);
    ChildList& children = container->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        if (child == nullptr)
            continue;
        // Counts visible children only, so it has to follow updateOfferStates() and precede the
        // frame read below.
        child->fitToChildren(true);
        ofRectangle frame = child->getFrame();
        // With a row width of 100, a gap of 10 and children 40 wide, the first two sit at x = 0
        // and 50. The third would end at 140, so it starts a new row at x = 0.
        if (x + frame.width > rowWidth) {
            y += frame.height + spring_.y;
            x = 0.0f;
        }
        child->setPosition(x, y);
        x += frame.width + spring_.x;
    }
    container->fitToChildren(false);
}
