/*
 * Drives the cloud save dialog and its small companions without a window or layout files. Helpers
 * build a dialog with named buttons, install a device with or without Facebook, and supply a
 * screen and image cache for the backdrop. A dialog is set up with both sides' counts, told to
 * appear, and then clicked or updated by hand, so fades and results follow directly from the
 * calls. Throughout, a cloud count of -1 means unknown, 0 means nothing stored and a positive
 * count means a copy exists.
 */
#include "core/Config.h"
#include "core/Device.h"
#include "graphics/ScreenScaler.h"
#include "online/CloudSaveDialog.h"
#include "online/CloudSyncControl.h"
#include "online/ZOCloudSyncProgressLabel.h"
#include "resources/ImageManager.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"
#include "ui/DialogBackdrop.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A dialog with the named buttons as children, standing as after its appearance.
struct DialogWithButtons {
    explicit DialogWithButtons(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            auto* button = new JButton;
            button->setName(name);
            // The button lives on the heap and the dialog is made its owner, so the fixture needs
            // no cleanup of its own.
            button->setOwnedByParent(true);
            dialog.addChild(button, 0, false);
        }
    }
    void appear(const ProgressCounts& cloud)
    {
        // The counts have to be set before the dialog appears, since its appearance depends on
        // them. This device's side is always 10, 2 and 1 in mode 0; the tests vary the cloud's
        // side.
        dialog.setup(ProgressCounts(10, 2, 1), cloud, 0);
        dialog.willAppear();
    }
    int click(const char* name)
    {
        // The handler is called directly, so a click arrives even at a hidden button or a dialog
        // that is closing. The name must be one of those given to the constructor.
        dialog.buttonClicked(dialog.findChildAs<JButton>(name, true));
        return dialog.getResult();
    }
    CloudSaveDialog dialog;
};

// A device that offers Facebook or not, installed while it lives.
struct InstalledDevice {
    explicit InstalledDevice(bool facebook)
    {
        auto* device = new NullDevice;
        device->facebook = facebook;
        // The device must be installed before the dialog appears, as that is when the sign-in
        // button is shown or hidden.
        Device::setInstance(device);
    }
    ~InstalledDevice() { Device::setInstance(nullptr); }
};

// A current screen and an image cache holding the backdrop's picture.
class BackdropServices : public WidgetServices {
public:
    BackdropServices()
    {
        // A picture made in memory under the backdrop's name saves the test from needing an image
        // file.
        images.addImage(DialogBackdrop::kImage, std::make_unique<SizedImage>(8.0f, 8.0f));
        WidgetServices::setInstance(this);
    }
    ~BackdropServices() override { WidgetServices::setInstance(nullptr); }
    Widget* getCurrentScreen() const override { return screen.get(); }
    ImageManager* getImageManager() const override { return &images; }
    // Shows whether the backdrop holds its picture: 1 while the dialog is up and 0 once it has
    // been given back.
    unsigned references() const { return images.getReferenceCount(DialogBackdrop::kImage); }

    // Mutable because the const getter hands out a writable cache.
    mutable ImageManager images;
    // Held by pointer so that a test can destroy the screen under an open dialog and later put in
    // a new one.
    std::unique_ptr<Widget> screen = std::make_unique<Widget>();
};

} // namespace

TEST(CloudSaveDialog, TheBackdropDimsTheScreenWhileTheDialogIsUp)
{
    // Design and window size are equal, so nothing is scaled and the backdrop's frame can be
    // compared with plain numbers.
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    // Declared before the fixture and so destroyed after it: the dialog can still reach the screen
    // and the images while it goes.
    BackdropServices services;
    DialogWithButtons fixture{"close_button"};
    const BkgImage& backdrop = fixture.dialog.getBackdrop();
    fixture.appear(ProgressCounts(12, 0, 0));
    ASSERT_EQ(backdrop.getParent(), services.screen.get());
    // The backdrop belongs to the dialog; if the screen owned it too, it would be deleted twice.
    EXPECT_FALSE(backdrop.isOwnedByParent());
    EXPECT_EQ(backdrop.getZOrder(), 2000);
    EXPECT_EQ(backdrop.getFrame(), ofRectangle(0, 0, 1024, 768));
    EXPECT_EQ(services.references(), 1u);
    EXPECT_LT(backdrop.getAlpha(), 0.2f);
    // The fade in starts near zero and is complete after 200 ms at the latest.
    fixture.dialog.update(JTime::fromMilliseconds(200));
    EXPECT_FLOAT_EQ(backdrop.getAlpha(), 1.0f);

    fixture.click("close_button");
    // Closing fades the other way and is through after 100 ms. The backdrop stays linked until
    // didDisappear, which removes it from the screen and releases the picture.
    fixture.dialog.update(JTime::fromMilliseconds(100));
    EXPECT_FLOAT_EQ(backdrop.getAlpha(), 0.0f);
    fixture.dialog.didDisappear();
    EXPECT_EQ(backdrop.getParent(), nullptr);
    EXPECT_EQ(backdrop.getImage(), nullptr);
    EXPECT_EQ(services.references(), 0u);
    EXPECT_TRUE(services.screen->getChildren().empty());

    // A screen purged while the dialog is up neither deletes the backdrop nor
    // leaves it linked to freed memory; the dialog still gives its picture back.
    fixture.appear(ProgressCounts(12, 0, 0));
    ASSERT_EQ(backdrop.getParent(), services.screen.get());
    services.screen.reset();
    EXPECT_EQ(backdrop.getParent(), nullptr);
    // Runs the dialog once more with the screen gone, so a link left to it would be followed here.
    fixture.dialog.update(JTime::fromMilliseconds(50));
    fixture.dialog.didDisappear();
    EXPECT_EQ(services.references(), 0u);

    // A dialog deleted while up leaves the screen.
    services.screen = std::make_unique<Widget>();
    {
        // The inner scope ends without a click or didDisappear, so unlinking and releasing are
        // left to the destructor.
        DialogWithButtons shortLived{"close_button"};
        shortLived.appear(ProgressCounts(-1, -1, -1));
        EXPECT_EQ(services.screen->getChildren().size(), 1u);
    }
    EXPECT_TRUE(services.screen->getChildren().empty());
    EXPECT_EQ(services.references(), 0u);
}

TEST(CloudSaveDialog, LayoutFollowsTheCloudCountsAndMode)
{
    struct Case {
        int cloudMain;
        int mode;
        const char* layout;
    };
    // The cloud's main game count picks the layout family and the mode picks the variant: -1 asks
    // for a connection, 0 says the server has no save, and 12 shows the server's progress. Mode 1
    // gives the Steam layout in each of the three.
    const Case cases[] = {
        {-1, 0, "message_box/message_box_cloud_sync_no_facebook.xml"},
        {-1, 1, "message_box/message_box_cloud_sync_no_steam_connect.xml"},
        {12, 0, "message_box/message_box_cloud_sync_server.xml"},
        {12, 1, "message_box/message_box_cloud_sync_server_steam.xml"},
        {0, 0, "message_box/message_box_cloud_sync_no_server.xml"},
        {0, 1, "message_box/message_box_cloud_sync_no_server_steam.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSaveDialog::layoutFor(ProgressCounts(c.cloudMain, 0, 0), c.mode), c.layout)
            << c.cloudMain << "/" << c.mode;
}

TEST(CloudSaveDialog, ButtonsGiveTheirResults)
{
    // The Facebook button gives its result only on a device that offers the sign-in.
    InstalledDevice device(true);
    struct Case {
        int cloudMain;
        const char* button;
        int result;
        bool cloudData;
    };
    // Uploading with an unknown cloud has a result of its own, so the caller can tell it from an
    // upload over known counts. Downloading needs a count above zero; both -1 and 0 give the
    // result without cloud data. A button the dialog doesn't know leaves the result at none.
    const Case cases[] = {
        {-1, "upload_button", CloudSaveDialog::kUploadWithoutCloudInfo, false},
        {-1, "download_button", CloudSaveDialog::kDownloadWithoutCloudData, false},
        {0, "upload_button", CloudSaveDialog::kUpload, false},
        {0, "download_button", CloudSaveDialog::kDownloadWithoutCloudData, false},
        {12, "upload_button", CloudSaveDialog::kUpload, true},
        {12, "download_button", CloudSaveDialog::kDownload, true},
        {12, "close_button", CloudSaveDialog::kClose, true},
        {-1, "facebook_button", CloudSaveDialog::kFacebook, false},
        {12, "other", CloudSaveDialog::kNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cloudMain) + " " + c.button);
        DialogWithButtons fixture{"upload_button", "download_button", "close_button", "facebook_button", "other"};
        fixture.appear(ProgressCounts(c.cloudMain, 0, 0));
        EXPECT_EQ(fixture.click(c.button), c.result);
        EXPECT_EQ(fixture.dialog.hasCloudData(), c.cloudData);
    }

    // A layout with only the gray upload button binds it alike.
    DialogWithButtons gray{"upload_button_gray"};
    gray.appear(ProgressCounts(-1, -1, -1));
    EXPECT_EQ(gray.click("upload_button_gray"), CloudSaveDialog::kUploadWithoutCloudInfo);

    // Clicks while it dismisses change nothing.
    DialogWithButtons twice{"upload_button", "close_button"};
    twice.appear(ProgressCounts(12, 0, 0));
    // The first click settles the result, and the upload click that follows must not turn a close
    // into an upload.
    EXPECT_EQ(twice.click("close_button"), CloudSaveDialog::kClose);
    EXPECT_EQ(twice.click("upload_button"), CloudSaveDialog::kClose);
}

// Without the device's Facebook the sign-in is neither shown nor taken, and
// the cloud's unknown side says the cloud needs a sign-in.
TEST(CloudSaveDialog, WithoutFacebookTheDialogOffersNoSignIn)
{
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        InstalledDevice device(offered);
        DialogWithButtons fixture{"upload_button_gray", "facebook_button"};
        // The label is added before the dialog appears because its text is replaced during the
        // appearance.
        auto* unknown = new Label;
        unknown->setName("cloud_unknown");
        unknown->setText(true, "MESSAGEBOX_CLOUD_UNKNOWN");
        unknown->setOwnedByParent(true);
        fixture.dialog.addChild(unknown, 0, false);
        fixture.appear(ProgressCounts(-1, -1, -1));
        EXPECT_EQ(fixture.dialog.findChild("facebook_button", true)->isVisible(), offered);
        EXPECT_EQ(unknown->getText(), offered ? "MESSAGEBOX_CLOUD_UNKNOWN" : "MESSAGEBOX_CLOUD_NO_SIGN_IN");
        // The click goes past the hidden state, so the dialog itself has to refuse the sign-in
        // when it isn't offered.
        EXPECT_EQ(fixture.click("facebook_button"), offered ? CloudSaveDialog::kFacebook : CloudSaveDialog::kNone);
    }
}

TEST(CloudSyncWidgets, ProgressTextsAndBadge)
{
    // Without a localisation the keys stand for the texts.
    EXPECT_EQ(ZOCloudSyncProgressLabel::countText(-1, "MESSAGEBOX_CLOUD_QUESTS_ELEMENTS"),
              "? MESSAGEBOX_CLOUD_ELEMENTS MESSAGEBOX_CLOUD_QUESTS_ELEMENTS");
    // Zero is a known count and is written as a number; only an unknown count becomes a question
    // mark, with a different word for the elements.
    EXPECT_EQ(ZOCloudSyncProgressLabel::countText(0, "MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS"),
              "0 ELEMENTS MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS");
    EXPECT_EQ(ZOCloudSyncProgressLabel::countText(12, "MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS"),
              "12 ELEMENTS MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS");

    // The label has just one of its possible children, so setProgress must find quests by name and
    // cope with the others being absent. The -1 in the middle is the quest count.
    ZOCloudSyncProgressLabel label;
    auto* quests = new Label;
    quests->setName("quests");
    quests->setOwnedByParent(true);
    label.addChild(quests, 0, false);
    label.setProgress(ProgressCounts(3, -1, 0));
    EXPECT_EQ(quests->getText(), "? MESSAGEBOX_CLOUD_ELEMENTS MESSAGEBOX_CLOUD_QUESTS_ELEMENTS");

    // The count from which the badge is wanted depends on the game: 5 for ZembleOrin and 3 for
    // ZembleVask, checked on both sides of the limit. ZembleTarrow doesn't want it at 5, while a
    // name without a rule of its own wants it even at 0.
    EXPECT_FALSE(CloudSyncControl::badgeWanted("ZembleOrin", 4));
    EXPECT_TRUE(CloudSyncControl::badgeWanted("ZembleOrin", 5));
    EXPECT_FALSE(CloudSyncControl::badgeWanted("ZembleVask", 2));
    EXPECT_TRUE(CloudSyncControl::badgeWanted("ZembleVask", 3));
    EXPECT_FALSE(CloudSyncControl::badgeWanted("ZembleTarrow", 5));
    EXPECT_TRUE(CloudSyncControl::badgeWanted("Other", 0));
}
