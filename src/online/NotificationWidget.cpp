/*
 * Runs a one-slot popup driven by events and the frame update. willAppear() subscribes and closes
 * the gate; the can-show event opens it, after which update() keeps trying to take the log's first
 * unshown entry. tryShowNext() fills the child widgets and starts the timer, update() marks the
 * entry shown when it runs out, and the animation-end event frees the slot for the next one.
 */
#include "online/NotificationWidget.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

namespace notificationwidget_detail {

const char* const kEventCanShow = "e_notification_can_show";
const char* const kEventShow = "show_achi";
const char* const kSound = "notification_appear";

} // namespace notificationwidget_detail

using namespace notificationwidget_detail;

NotificationWidget::NotificationWidget() = default;

NotificationWidget::~NotificationWidget()
{
    endLiveness();
    // Does nothing more to the image if didDisappear() already released it, since the path is
    // empty by then.
    releaseIcon();
}

void NotificationWidget::willAppear()
{
    Widget::willAppear();
    subscribe(kEventAchievementAnimationEnd);
    subscribe(kEventCanShow);
    subscribe(kEventDialogShow);
    subscribe(kEventDialogHide);
    showing_ = false;
    timer_ = 0.0f;
    // Each appearance waits for a new can-show event.
    canShow_ = false;
}

void NotificationWidget::didDisappear()
{
    unsubscribeAll();
    releaseIcon();
    current_.reset();
    showing_ = false;
    timer_ = 0.0f;
    Widget::didDisappear();
}

void NotificationWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (timer_ > 0.0f) {
        timer_ -= static_cast<float>(elapsed.seconds());
        NotificationInfo* entry = current_.get();
        // The entry may have vanished while the timer ran; then nothing is marked. With frames of
        // 0.2 s the timer goes 0.5, 0.3, 0.1, -0.1, so marking happens on the third frame.
        if (showing_ && timer_ <= 0.0f && entry != nullptr) {
            if (NotificationMng* log = ScreenServices::instance() != nullptr
                                           ? ScreenServices::instance()->getNotificationMng()
                                           : nullptr)
                log->markShown(entry);
            showing_ = false;
        }
    }
    if (canShow_)
        tryShowNext();
}

void NotificationWidget::tryShowNext()
{
    ScreenServices* services = ScreenServices::instance();
    // An entry already marked shown still fills the slot until the animation-end event resets
    // current_.
    if (current_.get() != nullptr || dialogShown_ || services == nullptr)
        return;
    DialogManager* dialogs = services->getDialogManager();
    if (dialogs != nullptr && !dialogs->isEmpty())
        return;
    NotificationMng* log = services->getNotificationMng();
    NotificationInfo* entry = log != nullptr ? log->getFirstUnshown() : nullptr;
    if (entry == nullptr)
        return;
    // An icon of an entry that went with a reload of the log is still held.
    releaseIcon();
    current_.reset(entry);
    showing_ = true;
    timer_ = kShownAfterSeconds;
    fill(*entry);
    // Sent after fill(), so listeners find the new text and icon in place.
    sendNamedEvent(kEventShow, EventValue(static_cast<Widget*>(this)), EventValue(playWords_));
    ScreenServices::playSound(kSound);
}

void NotificationWidget::fill(NotificationInfo& entry)
{
    // The widget is used again for each entry, so an entry without a command must clear the one
    // left by its predecessor.
    if (auto* clicker = findChildAs<JButton>("clicker", true)) {
        if (entry.hasClickCmd())
            clicker->setClickCommand(entry.getClickCmd(), entry.getClickParam(), entry.getClickHandler());
        else
            clicker->clearClickCommands();
    }
    if (auto* message = findChildAs<Label>("msg", true))
        message->setText(false, entry.getText());
    if (auto* icon = findChildAs<JImage>("icon", true)) {
        ScreenServices* services = ScreenServices::instance();
        ImageManager* images = services != nullptr ? services->getImageManager() : nullptr;
        ScalingImage* image = nullptr;
        if (images != nullptr && !entry.getIcon().empty()) {
            // The path is kept only when an image was obtained, so releaseIcon() gives back just
            // what was taken.
            image = images->getImage(entry.getIcon());
            if (image != nullptr)
                iconPath_ = entry.getIcon();
        }
        icon->setImage(image);
        icon->setVisible(image != nullptr);
    }
}

void NotificationWidget::releaseIcon()
{
    // The image is detached from the child before the manager releases it, so the child does not
    // keep a pointer to it.
    if (auto* icon = findChildAs<JImage>("icon", true)) {
        icon->setImage(nullptr);
        icon->setVisible(false);
    }
    if (iconPath_.empty())
        return;
    const std::string path = iconPath_;
    iconPath_.clear();
    ScreenServices* services = ScreenServices::instance();
    if (ImageManager* images = services != nullptr ? services->getImageManager() : nullptr)
        images->releaseImage(path);
}

bool NotificationWidget::onEvent(const Event& event)
{
    if (event.name == kEventAchievementAnimationEnd) {
        // The path is tested too because the weakly held entry may be gone while its icon is still
        // held.
        if (current_.get() != nullptr || !iconPath_.empty()) {
            releaseIcon();
            current_.reset();
        }
    } else if (event.name == kEventDialogShow) {
        dialogShown_ = true;
    } else if (event.name == kEventDialogHide) {
        dialogShown_ = false;
    } else if (event.name == kEventCanShow) {
        canShow_ = true;
    }
    return false;
}
