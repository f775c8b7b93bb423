/*
 * Shows whether a good is held by switching between two icons, and plays an animation on request.
 * refresh reads the amount anew at appearance and on a commodity change, while onEvent calls flash
 * only when the event names this good. Both events are heard from willAppear until didDisappear.
 */
#include "screens/StatusBarItem.h"

#include "animation/AnimationController.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

#include <string>

void StatusBarItem::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr)
        commodityName_ = xmlAttrString(element, "commodity", std::string());
}

void StatusBarItem::willAppear()
{
    Widget::willAppear();
    refresh();
    subscribe(kCommodityCgfChanged);
    subscribe(kEventStatusbarItemFlash);
}

void StatusBarItem::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarItem::onEvent(const Event& event)
{
    // The name in the data is not compared, so a change of another good refreshes this one as
    // well.
    if (event.name == kCommodityCgfChanged && event.data.text() != nullptr) {
        refresh();
    } else if (event.name == kEventStatusbarItemFlash) {
        const char* good = event.data.text();
        // The null test comes first, because comparing a std::string with a null pointer is
        // undefined.
        if (good != nullptr && commodityName_ == good)
            flash();
    }
    return false;
}

void StatusBarItem::refresh()
{
    Widget* on = findChild("icon_on", true);
    Widget* off = findChild("icon_off", true);
    ScreenServices* services = ScreenServices::instance();
    Commodity* good = services != nullptr ? services->getCommodity(commodityName_) : nullptr;
    if (good == nullptr) {
        setVisible(false);
        return;
    }
    // Undoes the hiding by an earlier refresh that did not find the good.
    setVisible(true);
    const bool held = good->getAmount() != 0;
    if (on != nullptr)
        on->setVisible(held);
    if (off != nullptr)
        off->setVisible(!held);
}

void StatusBarItem::flash()
{
    if (auto* animation = findChildAs<AnimationController>("flash", true))
        animation->play(true);
}
