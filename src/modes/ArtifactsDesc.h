#pragma once

#include "ui/Layout.h"

#include <string>
#include <vector>

class Artifact;
class ElementSlot;

// The description of an opened artifact (screen class "ArtifactsDesc"): its
// text "desc", picture "icon" and elements in the `ElementSlot`s of "slots",
// with share buttons ("share NETWORK" opens the share box of its
// `ArtCompleteWidget`), "wiki" (hidden in the kids-safe mode) and "back" to
// the artifacts menu. The artifact comes from the message list "artifactID"
// and stays until another id arrives. Main thread only.
class ArtifactsDesc : public Layout {
public:
    ArtifactsDesc();
    ~ArtifactsDesc() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // " artifact=ID".
    void describe(std::string& out) const override;

    // The shown artifact, looked up now; null when none.
    Artifact* getArtifact() const;
    const std::string& getArtifactId() const { return artifactId_; }
    const std::vector<ElementSlot*>& getSlots() const { return slots_; }
    void requestShare(const std::vector<std::string>& params);

private:
    void collectSlots();
    void showArtifact();
    void fillSlots();
    void showChild(const char* name, bool visible);

    std::string artifactId_;
    std::vector<ElementSlot*> slots_;
};
