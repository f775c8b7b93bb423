/*
 * Shows one promotion item in a cell and holds the PromoManager lock while it is on view.
 * willAppear() fetches the item, fills the picture and header and takes the lock; didAppear()
 * reports it as shown, and didDisappear() or the destructor releases the lock. holdsLock_ keeps
 * lock and unlock calls paired and also decides whether item_ may be reported or clicked.
 */
#include "ads/ArtefactPromoWidget.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "ads/PromoWidgetTools.h"
#include "platform/host/HostLog.h"
#include "ui/Label.h"

ArtefactPromoWidget::ArtefactPromoWidget() : Widget("artefact_promo") {}

ArtefactPromoWidget::~ArtefactPromoWidget()
{
    releaseLock();
}

bool ArtefactPromoWidget::hasLayout() const
{
    // A widget with no layout file set counts as having its layout; only a named file that failed
    // to load does not.
    return getXmlFile().empty() || isXmlLoaded();
}

void ArtefactPromoWidget::willAppear()
{
    Widget::willAppear();
    if (!hasLayout()) {
        // Nothing to show the item in: it stays with the operator, no lock is
        // taken and nothing is counted as shown.
        item_ = nullptr;
        if (!missingLayoutLogged_) {
            missingLayoutLogged_ = true;
            HostLog::line("promotions: the artefact cell's layout " + getXmlFile() +
                          " is missing; the cell is not shown");
        }
        return;
    }
    item_ = ArtefactPromoOperator::instance().nextItem();
    if (item_ == nullptr)
        return;
    if (item_->image != nullptr)
        PromoWidgetTools::showPicture(PromoWidgetTools::findImage(this, "promo_image"), item_->image);
    if (Label* header = PromoWidgetTools::findLabel(this, "promo_header"); header != nullptr && !item_->header.empty())
        header->setText(false, item_->header);
    // A second appearance without a disappearance in between must not lock twice, as only one
    // unlock follows.
    if (!holdsLock_) {
        PromoManager::instance().lock();
        holdsLock_ = true;
    }
}

void ArtefactPromoWidget::didAppear()
{
    Widget::didAppear();
    if (holdsLock_)
        PromoWidgetTools::sendShown(item_, "promo_2_0_artefact_promo_showed");
}

void ArtefactPromoWidget::didDisappear()
{
    Widget::didDisappear();
    releaseLock();
}

// Can be called repeatedly: only the first call after a lock unlocks. It leaves item_ set, which
// is why other methods check holdsLock_ first.
void ArtefactPromoWidget::releaseLock()
{
    if (holdsLock_) {
        holdsLock_ = false;
        PromoManager::instance().unlock();
    }
}

void ArtefactPromoWidget::click()
{
    // Counts every click, even when there is no item to open.
    ++clicks_;
    if (holdsLock_)
        PromoWidgetTools::click(item_, "promo_2_0_artefact_promo_click");
}

void ArtefactPromoWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += PromoWidgetTools::itemText(holdsLock_ ? item_ : nullptr);
}
