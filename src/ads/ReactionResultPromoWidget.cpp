/*
 * Offers a promotion on a result screen and swaps it with another widget of that screen.
 * willAppear asks the operator for an item and takes the promotion lock, didAppear reports the
 * item and settles which of the two widgets shows, and didDisappear gives the lock back. These
 * steps share holdsLock_, which also decides whether a click counts and whether getItem returns
 * anything.
 */
#include "ads/ReactionResultPromoWidget.h"

#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "ads/PromoWidgetTools.h"
#include "ads/ReactionResultPromoOperator.h"
#include "ui/WidgetServices.h"

#include <tinyxml.h>

ReactionResultPromoWidget::ReactionResultPromoWidget() = default;

ReactionResultPromoWidget::~ReactionResultPromoWidget()
{
    releaseLock();
}

void ReactionResultPromoWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    ToolbarButton::loadFromXml(xmlPath, element);
    const char* value = element != nullptr ? element->Attribute("replace_button_with_name") : nullptr;
    replacedName_ = value != nullptr ? value : "";
}

void ReactionResultPromoWidget::willAppear()
{
    // The button's own appear steps (state picture, press scale) are not run.
    Widget::willAppear();
    // An appearance with no didDisappear before it would otherwise lock twice and unlock once.
    releaseLock();
    item_ = ReactionResultPromoOperator::instance().nextItem();
    if (item_ == nullptr)
        return;
    if (item_->image != nullptr)
        PromoWidgetTools::showPicture(PromoWidgetTools::findImage(this, "promo_image"), item_->image);
    PromoManager::instance().lock();
    holdsLock_ = true;
}

void ReactionResultPromoWidget::didAppear()
{
    Widget::didAppear();
    if (holdsLock_)
        PromoWidgetTools::sendShown(item_, "promo_2_0_reactionresult_promo_shown");
    setVisible(holdsLock_);
    if (replacedName_.empty())
        return;
    Widget* screen = WidgetServices::instance() != nullptr ? WidgetServices::instance()->getCurrentScreen() : nullptr;
    Widget* replaced = screen != nullptr ? screen->findChild(replacedName_, true) : nullptr;
    if (replaced == nullptr) {
        // The screen may still be on its way in: look from this button's own screen.
        Widget* root = this;
        while (root->getParent() != nullptr)
            root = root->getParent();
        replaced = root->findChild(replacedName_, true);
    }
    if (replaced == nullptr || replaced == this)
        return;
    // Shown again only where this button hid it: the screen may hide it for
    // reasons of its own.
    if (holdsLock_) {
        // Stays true over repeated appearances: the second time the widget is already hidden by
        // this button, and isVisible alone would forget who hid it.
        hidReplaced_ = hidReplaced_ || replaced->isVisible();
        replaced->setVisible(false);
    }
    else if (hidReplaced_) {
        hidReplaced_ = false;
        replaced->setVisible(true);
    }
}

void ReactionResultPromoWidget::didDisappear()
{
    Widget::didDisappear();
    releaseLock();
}

void ReactionResultPromoWidget::releaseLock()
{
    if (holdsLock_) {
        // The flag makes repeated calls harmless: didDisappear and the destructor can both come
        // here, and one lock still gets one unlock.
        holdsLock_ = false;
        PromoManager::instance().unlock();
    }
}

void ReactionResultPromoWidget::touchUp(const ofPoint& point)
{
    ToolbarButton::touchUp(point);
    // The point arrives in world coordinates. A release outside the bounds, or exactly on an edge,
    // is not a click.
    const ofPoint local = getWorldToLocalMatrix().applyToPoint(point);
    const ofRectangle bounds = getBounds();
    if (local.x > 0 && local.y > 0 && local.x < bounds.width && local.y < bounds.height)
        click();
}

void ReactionResultPromoWidget::click()
{
    // item_ keeps its pointer after the lock is given back, so the flag decides here, not the
    // pointer.
    if (holdsLock_)
        PromoWidgetTools::click(item_, "promo_2_0_reactionresult_promo_click");
}

void ReactionResultPromoWidget::describe(std::string& out) const
{
    ToolbarButton::describe(out);
    out += PromoWidgetTools::itemText(getItem());
}
