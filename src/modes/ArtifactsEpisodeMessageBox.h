#pragma once

#include "ui/JMessageBox.h"

#include <string>
#include <vector>

// The box (by default "message_box/message_box_artifact_episode.xml") of an
// episode that needs artifacts: one cell "artifact_N" per needed artifact
// (picture "img_a", name "aname", check mark "img_check"), centred in equal
// columns of "artifacts_content". At each appearance, once every needed
// artifact is opened the current package becomes openable for good and the
// box offers "MESSAGEBOX_CONTINUE"; otherwise "FIND_ARTIFACTS" and
// "SKIP_AND_PLAY" (paid game) or "SKIP_FOR_MANA" priced
// "mana_for_open_episode" in a row centred in the right button (without a
// price, no row and the button off: nothing is sold for it). The texts
// name the package before the current one. Its owner queues it and answers
// it. Main thread only.
class ArtifactsEpisodeMessageBox : public JMessageBox {
public:
    static inline const std::string kDefaultLayout = "message_box/message_box_artifact_episode.xml";

    explicit ArtifactsEpisodeMessageBox(const std::string& layoutFile = std::string());
    ~ArtifactsEpisodeMessageBox() override;

    void willAppear() override;
    void dismiss() override;
    // " artifacts=ID,... opened=N".
    void describe(std::string& out) const override;

    void setArtifacts(const std::vector<std::string>& artifacts) { artifacts_ = artifacts; }
    const std::vector<std::string>& getArtifacts() const { return artifacts_; }
    // Whether every listed artifact is opened (an empty list included).
    bool allFound() const;
    // The key's text with the localised "gameName" of the package before the
    // current one as its one argument.
    std::string formatEpisodeText(const std::string& key) const;
    size_t getOpenedCount() const { return opened_; }

private:
    void fillContent();
    void layoutPriceRow();
    void setLabel(const char* name, const std::string& key);

    std::vector<std::string> artifacts_;
    size_t opened_ = 0;
};
