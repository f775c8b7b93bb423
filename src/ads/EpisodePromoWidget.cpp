/*
 * Ties one showing of a panel to one item and one hold on the promotion lock. The layout fixes the
 * kind, willAppear takes an item and the lock, update waits for the panel to be seen, and taps go
 * to PromoWidgetTools. didDisappear or the destructor gives the lock back. item_ keeps its value
 * after that, so holdsLock_ tells whether it may still be used.
 */
#include "ads/EpisodePromoWidget.h"

#include "ads/EpisodePromoOperator.h"
#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "ads/PromoWidgetTools.h"
#include "graphics/ScreenScaler.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <tinyxml.h>

EpisodePromoWidget::EpisodePromoWidget() = default;

EpisodePromoWidget::~EpisodePromoWidget()
{
    releaseLock();
}

void EpisodePromoWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    const char* value = element != nullptr ? element->Attribute("promo_type") : nullptr;
    const std::string type = value != nullptr ? value : "";
    // The numbers 2, 3 and 4 are the places of these names, counted from 1, in the list
    // EpisodePromoOperator gives its base. A missing or unknown name gives 0, which still receives
    // the items for every list.
    kind_ = type == "episodes_episodes" ? 2 : type == "episodes_quests" ? 3 : type == "episodes_puzzles" ? 4 : 0;
}

void EpisodePromoWidget::willAppear()
{
    Widget::willAppear();
    item_ = EpisodePromoOperator::instance().nextItem(kind_);
    if (item_ == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    PromoWidgetTools::showPicture(PromoWidgetTools::findImage(this, "promo_image"), item_->image);
    // An empty text leaves the label as it is.
    if (Label* header = PromoWidgetTools::findLabel(this, "promo_header"); header != nullptr && !item_->header.empty())
        header->setText(false, item_->header);
    if (Label* body = PromoWidgetTools::findLabel(this, "promo_body"); body != nullptr && !item_->body.empty())
        body->setText(false, item_->body);
    if (auto* button = dynamic_cast<JButton*>(findChild("promo_button", true)))
        button->setDelegate(this);
    // A second willAppear without a didDisappear between must not lock again, since releaseLock
    // unlocks just once.
    if (!holdsLock_) {
        PromoManager::instance().lock();
        holdsLock_ = true;
    }
    shown_ = false;
    elapsed_ = 0.0f;
}

void EpisodePromoWidget::didDisappear()
{
    Widget::didDisappear();
    releaseLock();
}

void EpisodePromoWidget::releaseLock()
{
    if (holdsLock_) {
        // The flag drops before the unlock, so a releaseLock reached from inside unlock finds
        // nothing to give back.
        holdsLock_ = false;
        PromoManager::instance().unlock();
    }
}

void EpisodePromoWidget::update(JTime frameTime)
{
    Widget::update(frameTime);
    if (shown_)
        return;
    const ofRectangle bounds = getBounds();
    const ofPoint centre = getWorldMatrix().applyToPoint(ofPoint(bounds.width / 2.0f, bounds.height / 2.0f));
    const ScreenScaler& scaler = ScreenScaler::instance();
    // A centre exactly on an edge counts as outside.
    if (centre.x > 0 && centre.y > 0 && centre.x < static_cast<float>(scaler.getDesignWidth()) &&
        centre.y < static_cast<float>(scaler.getDesignHeight())) {
        elapsed_ += static_cast<float>(frameTime.seconds());
        // The time must be unbroken, as leaving the screen sets it back to 0. Frames of 0.2 s give
        // 0.2, 0.4 and 0.6, so the third one reports.
        if (elapsed_ >= 0.5f)
            sendShown();
    }
    else {
        elapsed_ = 0.0f;
    }
}

void EpisodePromoWidget::sendShown()
{
    // Set even when nothing is sent, so update stops measuring until the next willAppear that gets
    // an item.
    shown_ = true;
    if (holdsLock_)
        PromoWidgetTools::sendShown(item_, "promo_2_0_episode_promo_showed");
}

void EpisodePromoWidget::buttonClicked(JButton*)
{
    if (holdsLock_)
        PromoWidgetTools::click(item_, "promo_2_0_episode_promo_click");
}

void EpisodePromoWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += PromoWidgetTools::itemText(holdsLock_ ? item_ : nullptr) + " shown=" + (shown_ ? "1" : "0");
}
