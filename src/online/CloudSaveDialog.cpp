/*
 * Compares two progress records and turns the player's click into a result code. setup stores the
 * counts and picks the layout, so it has to run before willAppear, which binds the buttons and
 * fills the labels. A click records its result before dismissing, which leaves the code readable
 * once the dialog has closed. The backdrop hangs on another screen rather than on this dialog, so
 * both closing and destruction have to take it down.
 */
#include "online/CloudSaveDialog.h"

#include "core/Device.h"
#include "online/ICloudSyncProgressLabel.h"
#include "ui/DialogBackdrop.h"
#include "ui/JButton.h"
#include "ui/Label.h"

CloudSaveDialog::CloudSaveDialog()
{
    setName("cloud_save_dialog");
}

CloudSaveDialog::~CloudSaveDialog()
{
    endLiveness();
    forgetButtons();
    effects_.clear();
    takeBackdropAway();
}

// The main-game count carries three states: negative is unknown, zero is known but empty, positive
// is a stored copy. With mode 0, -1 picks the "no_facebook" layout, 0 picks "no_server" and 12
// picks "server".
std::string CloudSaveDialog::layoutFor(const ProgressCounts& cloud, int mode)
{
    const bool steam = mode == 1;
    if (cloud.getMainGame() < 0)
        return steam ? "message_box/message_box_cloud_sync_no_steam_connect.xml"
                     : "message_box/message_box_cloud_sync_no_facebook.xml";
    if (cloud.getMainGame() != 0)
        return steam ? "message_box/message_box_cloud_sync_server_steam.xml"
                     : "message_box/message_box_cloud_sync_server.xml";
    return steam ? "message_box/message_box_cloud_sync_no_server_steam.xml"
                 : "message_box/message_box_cloud_sync_no_server.xml";
}

bool CloudSaveDialog::offersFacebook()
{
    Device* device = Device::instance();
    return device != nullptr && device->hasFacebookSupport();
}

void CloudSaveDialog::setup(const ProgressCounts& local, const ProgressCounts& cloud, int mode)
{
    local_ = local;
    cloud_ = cloud;
    result_ = kNone;
    // An unknown cloud also counts as empty: -1 gives no info and empty, 0 gives info and empty, 5
    // gives info and not empty.
    hasCloudInfo_ = cloud.getMainGame() >= 0;
    cloudEmpty_ = cloud.getMainGame() <= 0;
    setXmlFile(layoutFor(cloud, mode));
}

// Cuts both directions: the buttons stop reporting here, and the null pointers can no longer match
// a click.
void CloudSaveDialog::forgetButtons()
{
    for (JButton* button : {uploadButton_, downloadButton_, closeButton_, facebookButton_})
        if (button != nullptr)
            button->setDelegate(nullptr);
    uploadButton_ = downloadButton_ = closeButton_ = facebookButton_ = nullptr;
}

void CloudSaveDialog::willAppear()
{
    forgetButtons();
    invalidateXml();
    Dialog::willAppear();
    closeButton_ = findChildAs<JButton>("close_button", true);
    uploadButton_ = findChildAs<JButton>("upload_button", true);
    // A layout may carry the gray variant instead. It lands in the same pointer, so it is wired
    // and reports a result like the normal button.
    if (uploadButton_ == nullptr)
        uploadButton_ = findChildAs<JButton>("upload_button_gray", true);
    downloadButton_ = findChildAs<JButton>("download_button", true);
    if (downloadButton_ == nullptr)
        downloadButton_ = findChildAs<JButton>("download_button_gray", true);
    facebookButton_ = findChildAs<JButton>("facebook_button", true);
    if (facebookButton_ != nullptr && !offersFacebook()) {
        // The sign-in could only fail: no button, and the cloud's side says why
        // it stays unknown.
        facebookButton_->setVisible(false);
        facebookButton_ = nullptr;
        if (auto* unknown = findChildAs<Label>("cloud_unknown", true))
            unknown->setText(true, "MESSAGEBOX_CLOUD_NO_SIGN_IN");
    }
    // Runs after the Facebook check, so a hidden sign-in button is already null here and gets no
    // delegate.
    for (JButton* button : {uploadButton_, downloadButton_, closeButton_, facebookButton_})
        if (button != nullptr)
            button->setDelegate(this);
    if (auto* label = findChildAs<ICloudSyncProgressLabel>("current_progress", true))
        label->setProgress(local_);
    if (auto* label = findChildAs<ICloudSyncProgressLabel>("cloud_progress", true))
        label->setProgress(cloud_);
    setLayoutDirty();

    // The backdrop dims the current screen under the dialog.
    takeBackdropAway();
    backdropScreen_.reset(DialogBackdrop::lay(backdrop_, effects_, holdsBackdropImage_));
}

void CloudSaveDialog::takeBackdropAway()
{
    DialogBackdrop::releaseImage(holdsBackdropImage_);
    backdrop_.setImage(nullptr);
    // A screen deleted meanwhile has unlinked it already.
    if (backdropScreen_.get() != nullptr)
        backdrop_.detachFromParent();
    backdropScreen_.reset();
}

void CloudSaveDialog::arrangeChildren()
{
    Dialog::arrangeChildren();
    // The Facebook button is left out on purpose: showing it here would undo the hiding done in
    // willAppear.
    for (JButton* button : {closeButton_, uploadButton_, downloadButton_})
        if (button != nullptr)
            button->setVisible(true);
    DialogBackdrop::stretchBlack(*this);
}

void CloudSaveDialog::update(JTime elapsed)
{
    Dialog::update(elapsed);
    effects_.update(elapsed);
}

void CloudSaveDialog::dismiss()
{
    // A repeated call must not start the fade-out again.
    if (isDismissing() || isDismissed())
        return;
    Dialog::dismiss();
    DialogBackdrop::fadeOut(backdrop_, effects_);
}

void CloudSaveDialog::didDisappear()
{
    // The button pointers do not own their widgets, so they are dropped before the children are
    // removed below.
    forgetButtons();
    takeBackdropAway();
    Dialog::didDisappear();
    removeAllChildren();
}

void CloudSaveDialog::backHook()
{
    result_ = kClose;
}

void CloudSaveDialog::buttonClicked(JButton* button)
{
    // Clicks during closing are ignored, so the first choice stands.
    if (isDismissing() || isDismissed() || button == nullptr)
        return;
    if (button == closeButton_)
        result_ = kClose;
    else if (button == uploadButton_)
        result_ = hasCloudInfo_ ? kUpload : kUploadWithoutCloudInfo;
    else if (button == downloadButton_)
        result_ = cloudEmpty_ ? kDownloadWithoutCloudData : kDownload;
    else if (button == facebookButton_)
        result_ = kFacebook;
    else {
        // An unknown button leaves the dialog open with no result.
        result_ = kNone;
        return;
    }
    dismiss();
}
