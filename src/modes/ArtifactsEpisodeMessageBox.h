#pragma once

#include "ui/JMessageBox.h"

#include <string>
#include <vector>

// STAND-IN for the artifacts' episode box until the artifacts land: the box
// (by default "message_box/message_box_artifact_episode.xml") that lists the
// artifacts an episode needs. At appearance it writes its own text and
// buttons: with every listed artifact found (no artifact is found yet, so
// only an empty list), "YOU_DISCAVERY_EPISODE" and the middle button
// "MESSAGEBOX_CONTINUE"; otherwise "YOU_DISCAVERY_EPISODE2" with "FIND_ARTIFACTS"
// and "SKIP_AND_PLAY" (the paid game) or "SKIP_FOR_MANA" priced
// "mana_for_open_episode". Its owner completes it.
class ArtifactsEpisodeMessageBox : public JMessageBox {
public:
    static inline const std::string kDefaultLayout = "message_box/message_box_artifact_episode.xml";

    explicit ArtifactsEpisodeMessageBox(const std::string& layoutFile = std::string());

    void willAppear() override;
    void setArtifacts(const std::vector<std::string>& artifacts) { artifacts_ = artifacts; }
    const std::vector<std::string>& getArtifacts() const { return artifacts_; }
    // Whether every listed artifact has been found.
    bool allFound() const;

private:
    std::vector<std::string> artifacts_;
};
