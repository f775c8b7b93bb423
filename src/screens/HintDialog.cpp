/*
 * Hands the hint delegate to the level items when the menu appears and afterwards acts as a relay:
 * ad answers arrive in onEvent and go to the child named in the query. A touch outside the menu
 * and the kill event both end in dismiss. The listener lists joined in willAppear are left again
 * in didDisappear.
 */
#include "screens/HintDialog.h"

#include "ads/AdPresenceRequest.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "screens/AdHintListener.h"
#include "screens/StaticHintItem.h"

HintDialog::HintDialog() : HintDialog(std::string()) {}

HintDialog::HintDialog(const std::string& layoutFile) : Dialog("hint_dialog")
{
    setXmlFile(layoutFile.empty() ? std::string(kDefaultLayoutFile) : layoutFile);
}

HintDialog::~HintDialog() = default;

void HintDialog::setDelegate(HintDialogDelegate* delegate)
{
    delegate_.reset(delegate);
    AdHintListener::instance().setDelegate(delegate);
}

void HintDialog::willAppear()
{
    // Before the items appear, so that their questions are answered.
    subscribe(kEventAdPresenceResponse);
    Dialog::willAppear();
    // Items get the delegate here, so one set while the menu is shown reaches them at the next
    // appearance.
    for (const char* level : {"3", "2", "1"})
        if (auto* item = dynamic_cast<StaticHintItem*>(findChild(level, false)))
            item->setDelegate(delegate_.get());
    subscribe(kEventKill);
    sendNamedEvent(kEventOpen, EventValue(static_cast<Dialog*>(this)));
}

void HintDialog::didDisappear()
{
    Dialog::didDisappear();
    unsubscribeAll();
}

bool HintDialog::touchDown(const ofPoint& point)
{
    if (Dialog::touchDown(point))
        return true;
    // The point is brought into the dialog's own coordinates, where its bounds are given; a point
    // on the border counts as outside.
    const ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    const ofRectangle bounds = getBounds();
    const bool inside = local.x > bounds.x && local.y > bounds.y && local.x < bounds.x + bounds.width &&
                        local.y < bounds.y + bounds.height;
    if (!inside)
        dismiss();
    return true;
}

bool HintDialog::onEvent(const Event& event)
{
    if (event.name == kEventKill) {
        dismiss();
        return true;
    }
    if (event.name == kEventAdPresenceResponse) {
        if (AdPresenceRequest* query = event.data.object<AdPresenceRequest>())
            if (auto* item = dynamic_cast<StaticHintItem*>(findChild(query->name, false)))
                item->setAdOffer(query->available);
    }
    return false;
}
