#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class JMessageBox;

// The invisible helper of the artifact screens (widget "ArtCompleteWidget")
// with two boxes of its own: the completion box of
// "artifacts/art_complete_dlg.xml" (tag 3) when "event_artifact_creation"
// arrives, and the share box of "message_box/message_box_share_artifact.xml"
// (tag 4) with one toggle per network the device can reach, for
// "e_art_show_share_dlg" ([network, ..., artifact id]) or the command "share"
// to "art_complete". Closing the
// completion box, or a share started from it, hands the artifact to the
// artifacts menu ("opened_artifact", "show_right") and goes back from its
// screen, also when the box closes over a screen reached from it. Listens
// only while its screen is shown. Main thread only.
class ArtCompleteWidget : public Widget,
                          public DialogDelegate,
                          public EventListener,
                          public JButtonDelegate,
                          public CommandHandler {
public:
    static inline const std::string kName = "ArtCompleteWidget";
    static inline const std::string kHandlerName = "art_complete";
    static inline const std::string kCompleteLayout = "artifacts/art_complete_dlg.xml";
    static inline const std::string kShareLayout = "message_box/message_box_share_artifact.xml";
    // The completion box's button that opens the share box; shown only while
    // the device offers a network to share on.
    static inline const std::string kShareButton = "share_facebook";
    static constexpr uint64_t kCompleteTag = 3;
    static constexpr uint64_t kShareTag = 4;

    ArtCompleteWidget();
    // Takes both boxes off the queue and the screen, then deletes them.
    ~ArtCompleteWidget() override;

    void willAppear() override;
    void willDisappear() override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    bool onEvent(const Event& event) override;
    // Flips a network toggle: "ON" becomes "OFF", any other state "ON".
    void buttonClicked(JButton* button) override;
    // "share NETWORK" shows the share box; always false.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // " artifact=ID pending=0|1 share=0|1".
    void describe(std::string& out) const override;

    JMessageBox* getCompletionBox() const { return completionBox_; }
    JMessageBox* getShareBox() const { return shareBox_; }
    const std::string& getArtifactId() const { return artifactId_; }
    bool isCompletionPending() const { return completionPending_; }
    bool isShareShowing() const { return shareShowing_; }

private:
    void showCompletionBox();
    void showShareBox(const std::vector<std::string>& params);
    void shareOnSelectedNetworks(JMessageBox* box);
    void handOn(JMessageBox* box);
    static void dropBox(JMessageBox*& box);

    JMessageBox* completionBox_ = nullptr;
    JMessageBox* shareBox_ = nullptr;
    std::string artifactId_;
    bool completionPending_ = false;
    bool shareShowing_ = false;
};
