#pragma once

#include "animation/EffectorGroup.h"
#include "core/WeakRef.h"
#include "model/ProgressCounts.h"
#include "ui/BkgImage.h"
#include "ui/Dialog.h"
#include "ui/JButtonDelegate.h"

#include <string>

class JButton;

// The local and the cloud progress side by side, with upload, download,
// Facebook (where the device offers it) and close buttons. Created and queued only by the cloud manager,
// which reads the result when it closes. While it is up a backdrop dims the
// current screen, fading in as it appears and out as it is dismissed.
class CloudSaveDialog : public Dialog, public JButtonDelegate {
public:
    enum Result {
        kNone = 0,
        kClose = 1,
        kUpload = 2,
        kDownload = 3,
        kUploadWithoutCloudInfo = 4,
        kDownloadWithoutCloudData = 5,
        kFacebook = 6,
    };

    CloudSaveDialog();
    ~CloudSaveDialog() override;

    // Keeps both records and chooses the layout by the cloud counts and the
    // mode (0 Facebook, 1 Steam).
    void setup(const ProgressCounts& local, const ProgressCounts& cloud, int mode);
    int getResult() const { return result_; }
    bool hasCloudData() const { return !cloudEmpty_; }
    bool hasCloudInfo() const { return hasCloudInfo_; }

    // The layout file of the counts and mode.
    static std::string layoutFor(const ProgressCounts& cloud, int mode);
    // Whether the device offers the Facebook sign-in; without it the dialog
    // shows no sign-in button and says the cloud needs one.
    static bool offersFacebook();

    const BkgImage& getBackdrop() const { return backdrop_; }

    void willAppear() override;
    void didDisappear() override;
    void arrangeChildren() override;
    void update(JTime elapsed) override;
    void dismiss() override;
    void backHook() override;
    void buttonClicked(JButton* button) override;

private:
    void forgetButtons();
    void takeBackdropAway();

    JButton* uploadButton_ = nullptr;
    JButton* downloadButton_ = nullptr;
    JButton* closeButton_ = nullptr;
    JButton* facebookButton_ = nullptr;
    int result_ = kNone;
    bool hasCloudInfo_ = false;
    bool cloudEmpty_ = true;
    ProgressCounts local_{0, 0, 0};
    ProgressCounts cloud_{-1, -1, -1};
    // A child of the screen it was laid on, which does not own it; the screen
    // is only linked, so one purged meanwhile has simply unlinked it.
    BkgImage backdrop_;
    WeakRef<Widget> backdropScreen_;
    EffectorGroup effects_;
    // The image cache is owed one reference for the backdrop's picture.
    bool holdsBackdropImage_ = false;
};
