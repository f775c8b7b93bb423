/*
 * Shows the balance and address held by LootsieImpl and asks that bridge to show the platform's
 * page while the screen is up. Appearing subscribes to balance events and opens the page;
 * disappearing or deletion undoes both. A balance event only triggers refresh, which reads the
 * current values from the bridge and not from the event.
 */
#include "ads/LootsieLayout.h"

#include "ads/LootsieImpl.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "ui/Label.h"

LootsieLayout::~LootsieLayout()
{
    unsubscribeAll();
    hidePage();
}

void LootsieLayout::didAppear()
{
    subscribe(kEventUpdateLootsiePoint);
    Layout::didAppear();
    if (Widget* page = findChild("lotosieRewarded", true)) {
        const ofRectangle frame = page->getXmlFrame();
        LootsieImpl::instance().showRewardPage(true, frame.x, frame.y, frame.width, frame.height);
        pageShown_ = true;
    }
    refresh();
}

void LootsieLayout::willDisappear()
{
    Layout::willDisappear();
    unsubscribeAll();
    hidePage();
}

void LootsieLayout::hidePage()
{
    // Disappearing and then being deleted calls this twice; the flag lets only the first call
    // reach the bridge.
    if (!pageShown_)
        return;
    pageShown_ = false;
    if (LootsieImpl* bridge = LootsieImpl::peek())
        bridge->showRewardPage(false, 0, 0, 0, 0);
}

bool LootsieLayout::onEvent(const Event& event)
{
    if (event.name != kEventUpdateLootsiePoint)
        return false;
    refresh();
    return true;
}

void LootsieLayout::buttonClicked(JButton* /*button*/) {}

void LootsieLayout::refresh()
{
    if (Widget* counter = findChild("lootsieCounter", true))
        counter->setVisible(true);
    LootsieImpl& bridge = LootsieImpl::instance();
    if (Label* amount = findChildAs<Label>("lootsiePointAmount", true))
        amount->setText(false, std::to_string(bridge.getPoints()) + " ZQ");
    const std::string email = bridge.userEmail();
    // An empty address leaves the login label as it was, neither cleared nor hidden.
    if (!email.empty()) {
        if (Label* login = findChildAs<Label>("loginText", true)) {
            login->setVisible(true);
            login->setText(false, email);
        }
    }
}
